#include "game/apps/messenger/clip_player_panel.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"

namespace game {

void ClipPlayerPanel::Declare(engine::Declaration<ClipPlayerPanel>& d) {
  d.Field("playButton", &ClipPlayerPanel::playButton)
      .Field("pauseButton", &ClipPlayerPanel::pauseButton)
      .Field("progressSlider", &ClipPlayerPanel::progressSlider)
      .Field("coverImage", &ClipPlayerPanel::coverImage)
      .Field("backdropImage", &ClipPlayerPanel::backdropImage)
      .Field("pauseAtEnd", &ClipPlayerPanel::pauseAtEnd)
      .Field("covers", &ClipPlayerPanel::covers)
      .Field("audioSource", &ClipPlayerPanel::audioSource)
      .Field("clip", &ClipPlayerPanel::clip)
      .Method("Play", &ClipPlayerPanel::Play)
      .Method("Pause", &ClipPlayerPanel::Pause);
}

ENGINE_REGISTER(ClipPlayerPanel)

void ClipPlayerPanel::ShowPlaying(bool playing) {
  playButton->gameObject()->SetActive(!playing);
  pauseButton->gameObject()->SetActive(playing);
}

void ClipPlayerPanel::Start() {
  set_enabled(false);  // per-frame work only while playing
  ShowPlaying(false);
  progressSlider->set_value(0.0f);
  // A panel without covers keeps the images its prefab gave it.
  if (covers.empty()) return;
  const engine::Ref<engine::Sprite> cover = covers[engine::Random::Range(0, static_cast<int>(covers.size()))];
  coverImage->set_sprite(cover);
  backdropImage->set_sprite(cover);
}

void ClipPlayerPanel::Play() {
  set_enabled(true);
  endDue_ = false;
  ShowPlaying(true);
  progressSlider->set_maxValue(clip->length());
  audioSource->set_clip(clip);
  audioSource->Play();
}

void ClipPlayerPanel::Halt() {
  set_enabled(false);
  ShowPlaying(false);
  if (pauseAtEnd) {
    audioSource->Pause();
  } else {
    progressSlider->set_value(0.0f);
    audioSource->Stop();
  }
}

void ClipPlayerPanel::Pause() { Halt(); }

void ClipPlayerPanel::Update() {
  const engine::Ref<engine::AudioClip> current = audioSource->clip();
  if (!current || current->name() != clip->name()) {
    // Another player took the shared source over.
    set_enabled(false);
    ShowPlaying(false);
    progressSlider->set_value(0.0f);
    return;
  }
  // The engine rewinds a source whose clip runs out, so the end shows as a silent source
  // back at 0 after a frame that was to carry it past the end. A source paused or stopped
  // by anyone else is only followed: its position stays its own.
  const bool ranOut = endDue_ && !audioSource->isPlaying() && audioSource->time() == 0.0f;
  endDue_ = audioSource->isPlaying() &&
            audioSource->time() + engine::Time::unscaledDeltaTime() * std::fabs(audioSource->pitch()) >=
                clip->length();
  progressSlider->set_value(ranOut ? clip->length() : audioSource->time());
  if (progressSlider->value() >= clip->length()) Halt();
}

}  // namespace game
