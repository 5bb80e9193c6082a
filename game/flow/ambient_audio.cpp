/*
 * Two components that each take the AudioSource of their own object at start. In the fader, the
 * trigger messages set `targetVolume`, `elapsed` and `fading`, then start a coroutine that moves
 * the volume a step each frame. `fading` acts as the lock: it is set before the coroutine starts
 * and cleared only when the fade has finished.
 */
#include "game/flow/ambient_audio.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/physics/collider.h"

namespace game {

void AudioZoneFader::Start() {
  source = GetComponent<engine::AudioSource>();
  // Read before any fade has changed the source, so the volume it was set up with becomes the
  // level that fades in end at.
  restVolume = targetVolume = source->volume();
}

void AudioZoneFader::OnTriggerEnter(engine::Collider& other) {
  if (fading || !other.CompareTag(tagName)) return;
  targetVolume = restVolume;
  elapsed = 0.0f;
  fading = true;
  StartCoroutine(FadeIn());
}

void AudioZoneFader::OnTriggerExit(engine::Collider& other) {
  if (fading || !other.CompareTag(tagName)) return;
  elapsed = 0.0f;
  fading = true;
  targetVolume = 0.0f;
  StartCoroutine(FadeOut());
}

engine::IEnumerator AudioZoneFader::FadeIn() { return Fade(true); }
engine::IEnumerator AudioZoneFader::FadeOut() { return Fade(false); }

engine::IEnumerator AudioZoneFader::Fade(bool in) {
  // A duration of 0 skips the loop, which avoids dividing by it, and the volume goes straight to
  // the target below.
  while (elapsed < fadeDuration) {
    elapsed += engine::Time::deltaTime();
    const float t = std::clamp(elapsed / fadeDuration, 0.0f, 1.0f);
    // With a rest volume of 0.8 and a quarter of the duration gone, a fade in gives 0.8 * 0.25 =
    // 0.2 and a fade out 0.8 - 0.8 * 0.25 = 0.6.
    source->set_volume(in ? targetVolume * t : restVolume + (targetVolume - restVolume) * t);
    co_yield nullptr;
  }
  source->set_volume(targetVolume);
  fading = false;
}

void AudioZoneFader::Declare(engine::Declaration<AudioZoneFader>& d) {
  using Z = AudioZoneFader;
  d.Field("tagName", &Z::tagName)
      .Field("fadeDuration", &Z::fadeDuration)
      .Field("fading", &Z::fading)
      .Field("elapsed", &Z::elapsed)
      .Field("source", &Z::source)
      .Field("restVolume", &Z::restVolume)
      .Field("targetVolume", &Z::targetVolume);
}

void RandomOneShot::Start() { source = GetComponent<engine::AudioSource>(); }

void RandomOneShot::Play() {
  if (clips.empty()) {
    engine::Debug::LogError("RandomOneShot: no clips to play", this);
    return;
  }
  // The integer Range excludes its upper bound, so three clips give index 0, 1 or 2.
  source->PlayOneShot(clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

void RandomOneShot::Declare(engine::Declaration<RandomOneShot>& d) {
  d.Field("clips", &RandomOneShot::clips).Field("source", &RandomOneShot::source).Method("Play", &RandomOneShot::Play);
}

ENGINE_REGISTER(AudioZoneFader)
ENGINE_REGISTER(RandomOneShot)

}  // namespace game
