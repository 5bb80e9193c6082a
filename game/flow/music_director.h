#pragma once
// The level's chase music. While `chase` is set (the killer, its vision, the capture
// handler and the exit write it) a random chase clip fades in on the looping music source
// over fadeDuration and the other audio sources of the object (the layers) rise to their
// start volumes; when it clears, the music fades out and stops and the layers decay.
//
// The music step runs once in any frame where `chase` and `musicOn` differ, and waits
// while a fade runs, so a chase that starts during a fade-out restarts the music when
// that fade ends. The music source is not a layer.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;

class MusicDirector : public engine::MonoBehaviour {
  ENGINE_OBJECT(MusicDirector, engine::MonoBehaviour)

 public:
  std::vector<engine::Ref<engine::AudioSource>> layerSources;  // taken at start
  std::vector<float> layerBaseVolumes;
  bool chase = false;
  engine::Ref<KillerAI> killer;
  std::vector<engine::Ref<engine::AudioClip>> chaseClips;
  engine::Ref<engine::AudioSource> musicSource;  // added at wake-up when unset
  bool musicOn = false;
  bool fading = false;
  float fadeStart = 0.0f;
  float fadeDuration = 1.0f;
  float fadeFrom = 0.0f;
  float fadeTo = 0.0f;
  bool freshStart = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // A random chase clip; none, with a warning, for an empty list.
  engine::Ref<engine::AudioClip> PickChaseClip();
  // Starts the chase music, or fades the music toward the chase state.
  void RefreshMusic();

  static void Declare(engine::Declaration<MusicDirector>& d);
};

}  // namespace game
