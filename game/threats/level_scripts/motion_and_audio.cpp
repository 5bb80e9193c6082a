/*
 * Lowers an audio source's volume to silence and turns a part with a smoothed speed. The fade is a
 * coroutine started on request and reached through a static instance, while the rotator works each
 * frame in Update, where the new speed is computed first because both the rotation and the volume
 * use it.
 */
#include "game/threats/level_scripts/motion_and_audio.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"

namespace game {

// The last one to wake takes the static, so a scene should hold one.
void AudioFadeTrigger::Awake() { instance = this; }

void AudioFadeTrigger::FadeOut() { StartCoroutine(Fade()); }

engine::IEnumerator AudioFadeTrigger::Fade() {
  // From full volume at 0.5 per second the fade takes about 2 s.
  while (audioSource->volume() > 0.0f) {
    audioSource->set_volume(audioSource->volume() - engine::Time::deltaTime() * kFadeRate);
    co_yield nullptr;
  }
}

void AudioFadeTrigger::Declare(engine::Declaration<AudioFadeTrigger>& d) {
  d.Field("audioSource", &AudioFadeTrigger::audioSource).Method("FadeOut", &AudioFadeTrigger::FadeOut);
}
ENGINE_REGISTER(AudioFadeTrigger)

void SpinRotator::Update() {
  const float dt = engine::Time::deltaTime();
  // speedVelocity carries the smoothing state from frame to frame and must not be reset in
  // between. Switching off only changes the goal to 0, so the part coasts down.
  speed = engine::Mathf::SmoothDamp(speed, on ? maximumSpeed : 0.0f, speedVelocity, smoothTime,
                                    engine::Mathf::Infinity, dt);
  engine::Transform& t = *transform();
  if (spinAboutY) t.Rotate(0.0f, dt * speed, 0.0f);
  if (spinAboutX) t.Rotate(dt * speed, 0.0f, 0.0f);
  if (spinAboutZ) t.Rotate(0.0f, 0.0f, dt * speed);
  if (driveVolume) audioSource->set_volume(DriveVolume());
}

float SpinRotator::DriveVolume() const {
  // Written as a negated test so that a NaN maximum also returns 0. At half the maximum speed the
  // result is 0.25.
  if (!(maximumSpeed > 0.0f)) return 0.0f;
  const float ratio = speed / maximumSpeed;
  return ratio * ratio;
}

void SpinRotator::Declare(engine::Declaration<SpinRotator>& d) {
  using S = SpinRotator;
  d.Field("on", &S::on)
      .Field("audioSource", &S::audioSource)
      .Field("driveVolume", &S::driveVolume)
      .Field("maximumSpeed", &S::maximumSpeed)
      .Field("smoothTime", &S::smoothTime)
      .Field("spinAboutY", &S::spinAboutY)
      .Field("spinAboutX", &S::spinAboutX)
      .Field("spinAboutZ", &S::spinAboutZ)
      .ReadOnly("speed", &S::speed)
      .ReadOnly("speedVelocity", &S::speedVelocity);
}
ENGINE_REGISTER(SpinRotator)

}  // namespace game
