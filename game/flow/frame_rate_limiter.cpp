/*
 * Averages the frame rate over short windows for a label, and renews the target frame rate in the
 * same Update.
 */
#include "game/flow/frame_rate_limiter.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "engine/math/mathf.h"
#include "game/flow/quality_settings_applier.h"

namespace game {

void FrameRateLimiter::Start() {
  if (!label) {
    engine::Debug::LogError(kNoLabelError, this);
    // Switching off keeps Update from running, which would write to the missing label.
    set_enabled(false);
    return;
  }
  label->set_text(kPrefix);
}

void FrameRateLimiter::Update() {
  if (!QualitySettingsApplier::instance->simpleControls)
    engine::Application::set_targetFrameRate(QualitySettingsApplier::kButtonFrameRate);
  frames += 1.0f;
  elapsed += engine::Time::deltaTime();
  if (elapsed >= interval) {
    // Dividing by the measured time and not by interval allows for overshoot: 31 frames in 0.52 s
    // give 59.6, shown as 60.
    framesPerSecond = frames / elapsed;
    label->set_text(kPrefix + std::to_string(engine::Mathf::RoundToInt(framesPerSecond)));
    frames = 0.0f;
    elapsed = 0.0f;
  }
}

void FrameRateLimiter::Declare(engine::Declaration<FrameRateLimiter>& d) {
  d.Field("label", &FrameRateLimiter::label)
      .Field("interval", &FrameRateLimiter::interval)
      .Field("frames", &FrameRateLimiter::frames)
      .Field("elapsed", &FrameRateLimiter::elapsed)
      .Field("framesPerSecond", &FrameRateLimiter::framesPerSecond);
}

ENGINE_REGISTER(FrameRateLimiter)

}  // namespace game
