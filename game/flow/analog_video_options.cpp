/*
 * Connects menu toggles to the scene's analog-video effect and averages the frame rate over short
 * windows. Start finds the effect and builds the table of number texts, and both must be in place
 * before Update or a toggle handler uses them. Update then only picks a ready text, so showing a
 * rate formats no string.
 */
#include "game/flow/analog_video_options.h"

#include "engine/core/world.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/math/float_format.h"
#include "engine/math/mathf.h"

namespace game {

void AnalogVideoOptions::Start() {
  effect = engine::FindObjectOfType<AnalogVideoEffect>();
  // One more than the maximum, because both 0 and 60 have an entry: 61 texts.
  numberTexts.assign(kMaxShownRate + 1, std::string());
  for (int i = 0; i <= kMaxShownRate; ++i) numberTexts[i] = engine::FormatFloat(static_cast<float>(i), kNumberFormat);
}

void AnalogVideoOptions::Update() {
  frames += 1;
  elapsed += engine::Time::deltaTime();
  if (elapsed > interval) {
    // 30 frames in 0.51 seconds give 58.8, shown as 59; 100 frames in the same time are clamped to
    // 60. The clamp also keeps the rate a valid index into the table.
    const int rate = engine::Mathf::Clamp(engine::Mathf::RoundToInt(static_cast<float>(frames) / elapsed), 0, kMaxShownRate);
    label->set_text(numberTexts.at(static_cast<size_t>(rate)));
    // Both counters restart together, so each average covers only its own window.
    elapsed = 0.0f;
    frames = 0;
  }
}

// Returns the effect's settings object itself, not a copy, so the handlers below change what the
// effect refers to.
AnalogVideoSettings& AnalogVideoOptions::Settings() { return *effect->settings; }

void AnalogVideoOptions::SetEffectEnabled(bool on) { effect->set_enabled(on); }
void AnalogVideoOptions::SetFeatureA(bool on) { Settings().glowEnabled = on; }
void AnalogVideoOptions::SetFeatureB(bool on) { Settings().compositeOptionA = on; }
void AnalogVideoOptions::SetFeatureC(bool on) { Settings().overlayEnabled = on; }
void AnalogVideoOptions::SetFeatureD(bool on) { Settings().compositeOptionB = on; }

void AnalogVideoOptions::Declare(engine::Declaration<AnalogVideoOptions>& d) {
  d.Field("interval", &AnalogVideoOptions::interval)
      .Field("label", &AnalogVideoOptions::label)
      .Field("effect", &AnalogVideoOptions::effect)
      .Field("elapsed", &AnalogVideoOptions::elapsed)
      .Field("frames", &AnalogVideoOptions::frames)
      .Field("numberTexts", &AnalogVideoOptions::numberTexts)
      .Method("SetEffectEnabled", &AnalogVideoOptions::SetEffectEnabled)
      .Method("SetFeatureA", &AnalogVideoOptions::SetFeatureA)
      .Method("SetFeatureB", &AnalogVideoOptions::SetFeatureB)
      .Method("SetFeatureC", &AnalogVideoOptions::SetFeatureC)
      .Method("SetFeatureD", &AnalogVideoOptions::SetFeatureD);
}

ENGINE_REGISTER(AnalogVideoOptions)

}  // namespace game
