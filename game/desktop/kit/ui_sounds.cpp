/*
 * Polls input once a frame and plays one random clip for a mouse press or, failing that, for
 * another key. Update chooses the kind, PlayClickSound and PlayKeySound apply their own switches,
 * and PlayRandom picks the clip.
 */
#include "game/desktop/kit/ui_sounds.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

using namespace engine;

namespace game {

void UiSounds::Declare(Declaration<UiSounds>& d) {
  d.Field("keySounds", &UiSounds::keySounds)
      .Field("clickSounds", &UiSounds::clickSounds)
      .Field("audioSource", &UiSounds::audioSource)
      .Field("soundsOn", &UiSounds::soundsOn)
      .Field("playKeySounds", &UiSounds::playKeySounds)
      .Field("playClickSounds", &UiSounds::playClickSounds)
      .Method("SetSoundsOn", &UiSounds::SetSoundsOn)
      .Method("PlayKeySound", &UiSounds::PlayKeySound)
      .Method("PlayClickSound", &UiSounds::PlayClickSound);
}

ENGINE_REGISTER(UiSounds)

void UiSounds::Start() {
  // An assigned source is kept. PlayRandom relies on audioSource being set by the time a clip is
  // played.
  if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void UiSounds::SetSoundsOn(bool value) {
  soundsOn = value;
  set_enabled(value);
}

void UiSounds::PlayRandom(const std::vector<Ref<AudioClip>>& clips) {
  if (clips.empty()) return;
  const int index = Random::Range(0, static_cast<int>(clips.size()));
  audioSource->PlayOneShot(clips[static_cast<size_t>(index)]);
}

// Checks just its own switch; soundsOn and the pause are tested in Update, so a direct call does
// not depend on them.
void UiSounds::PlayKeySound() {
  if (playKeySounds) PlayRandom(keySounds);
}

void UiSounds::PlayClickSound() {
  if (playClickSounds) PlayRandom(clickSounds);
}

void UiSounds::Update() {
  if (!soundsOn || Time::timeScale() == 0.0f) return;
  // Mouse buttons come first, so a frame with both a click and a key press plays the click sound
  // alone.
  if (Input::GetKeyDown(KeyCode::Mouse0) || Input::GetKeyDown(KeyCode::Mouse1) || Input::GetKeyDown(KeyCode::Mouse2))
    PlayClickSound();
  else if (Input::anyKeyDown())
    PlayKeySound();
}

}  // namespace game
