#pragma once
// Plays a sound with an object shown for a fixed time (scaled), then hides both.
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AudioStopSequence : public engine::MonoBehaviour {
  ENGINE_OBJECT(AudioStopSequence, engine::MonoBehaviour)

 public:
  engine::Ref<engine::GameObject> shownObject;
  engine::Ref<engine::AudioSource> source;
  float duration = 0.0f;

  void Play();

  static void Declare(engine::Declaration<AudioStopSequence>& d);

 private:
  engine::IEnumerator StopAfter();
};

}  // namespace game
