/*
 * Offsets the object at random around a rest position while a countdown runs. Awake stores that
 * position once through Register, Shake only refills the countdown, and the per-frame ShakeStep
 * does the moving.
 */
#include "game/player/camera_shake.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { CameraShake::instance = nullptr; }), true);
}

void CameraShake::Register() {
  instance = engine::Ref<CameraShake>(this);
  restPosition = transform()->localPosition();
}

void CameraShake::ShakeStep() {
  engine::Transform& t = *transform();
  if (remaining > 0.0f) {
    // Each offset starts from the stored rest position, not the current one, so the random steps
    // don't add up to a drift.
    t.set_localPosition(restPosition + engine::Random::insideUnitSphere() * shakeAmount);
    remaining -= engine::Time::deltaTime();
  } else {
    remaining = 0.0f;
    // This also runs on every idle frame, so a local position set by other code is overwritten at
    // the next Update.
    t.set_localPosition(restPosition);
  }
}

void CameraShake::Declare(engine::Declaration<CameraShake>& d) {
  d.Field("shakeDuration", &CameraShake::shakeDuration)
      .Field("shakeAmount", &CameraShake::shakeAmount)
      .ReadOnly("remaining", &CameraShake::remaining)
      .Method("Shake", &CameraShake::Shake);
}
ENGINE_REGISTER(CameraShake)

}  // namespace game
