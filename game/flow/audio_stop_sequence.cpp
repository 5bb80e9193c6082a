/*
 * Play switches the object and the sound on and returns at once; a coroutine undoes both after the
 * wait.
 */
#include "game/flow/audio_stop_sequence.h"

#include "engine/data/declare.h"

namespace game {

void AudioStopSequence::Play() {
  shownObject->SetActive(true);
  source->Play();
  StartCoroutine(StopAfter());
}

// Started by Play after both are on; everything after the yield runs on a later resume, not inside
// Play.
engine::IEnumerator AudioStopSequence::StopAfter() {
  co_yield engine::WaitForSeconds(duration);
  shownObject->SetActive(false);
  source->Stop();
}

void AudioStopSequence::Declare(engine::Declaration<AudioStopSequence>& d) {
  d.Field("shownObject", &AudioStopSequence::shownObject)
      .Field("source", &AudioStopSequence::source)
      .Field("duration", &AudioStopSequence::duration)
      .Method("Play", &AudioStopSequence::Play);
}

ENGINE_REGISTER(AudioStopSequence)

}  // namespace game
