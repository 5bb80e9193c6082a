#pragma once
// Ambience: a trigger zone that fades its audio source in while the player is inside,
// and a one-shot player of a random clip.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/physics/physics_messages.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// Enter and exit by an object tagged tagName start a fade in (0 to the rest volume) or
// out (rest volume to 0) over fadeDuration; either is ignored while a fade runs, so an
// exit soon after an enter leaves the zone at its rest volume.
class AudioZoneFader : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(AudioZoneFader, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultTag = "Player";

  std::string tagName = kDefaultTag;
  float fadeDuration = 1.0f;
  bool fading = false;
  float elapsed = 0.0f;
  engine::Ref<engine::AudioSource> source;
  float restVolume = 0.0f;
  float targetVolume = 0.0f;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  engine::IEnumerator FadeIn();
  engine::IEnumerator FadeOut();

  static void Declare(engine::Declaration<AudioZoneFader>& d);

 private:
  engine::IEnumerator Fade(bool in);
};

class RandomOneShot : public engine::MonoBehaviour {
  ENGINE_OBJECT(RandomOneShot, engine::MonoBehaviour)

 public:
  std::vector<engine::Ref<engine::AudioClip>> clips;
  engine::Ref<engine::AudioSource> source;

  void Start() override;
  // One random clip over whatever sounds; an empty list is logged as an error.
  void Play();

  static void Declare(engine::Declaration<RandomOneShot>& d);
};

}  // namespace game
