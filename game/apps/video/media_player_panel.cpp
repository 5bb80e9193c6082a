/*
 * Turns one component into any of the video player's controls, chosen by kind. Start finds the
 * account's key prefix and then Setup takes the widgets that kind needs, connects its clicks or
 * slider and restores saved loop or volume settings. Refresh copies the app's current state into
 * the widget, once on enabling or every frame with liveUpdate. The seek bar works both ways: it
 * follows the player until the user holds it, and then the player follows the bar.
 */
#include "game/apps/video/media_player_panel.h"

#include <cstdio>
#include <functional>

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"
#include "game/apps/video/video_player_app.h"
#include "game/desktop/kit/flag_words.h"

namespace game {

using engine::PlayerPrefs;
using engine::Ref;

void MediaPlayerPanel::Declare(engine::Declaration<MediaPlayerPanel>& d) {
  d.Field("app", &MediaPlayerPanel::app)
      .Field("userAccount", &MediaPlayerPanel::userAccount)
      .Field("liveUpdate", &MediaPlayerPanel::liveUpdate)
      .Field("kind", &MediaPlayerPanel::kind)
      .Field("keyPrefix", &MediaPlayerPanel::keyPrefix)
      .Field("label", &MediaPlayerPanel::label)
      .Field("image", &MediaPlayerPanel::image)
      .Field("slider", &MediaPlayerPanel::slider)
      .Field("button", &MediaPlayerPanel::button)
      .Field("animator", &MediaPlayerPanel::animator)
      .Field("audioSource", &MediaPlayerPanel::audioSource)
      .Field("seekIdle", &MediaPlayerPanel::seekIdle)
      .Method("ToggleLoop", &MediaPlayerPanel::ToggleLoop)
      .Method("OnVolumeChanged", &MediaPlayerPanel::OnVolumeChanged)
      .Method("OnSeekChanged", &MediaPlayerPanel::OnSeekChanged)
      .Method("StopPlayback", &MediaPlayerPanel::StopPlayback)
      .Method("PlayPressedState", &MediaPlayerPanel::PlayPressedState);
}

ENGINE_REGISTER(MediaPlayerPanel)

std::string MediaPlayerPanel::TimeText(int minutes, int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, kTimeFormat, minutes, seconds);
  return buf;
}

void MediaPlayerPanel::Start() {
  if (!userAccount) userAccount = engine::FindObjectOfType<UserAccountSetup>(false);
  // The prefix must be known before Setup, which reads the saved loop and volume under it.
  if (userAccount) keyPrefix = userAccount->keyPrefix;
  Setup();
}

// On the first enabling this does nothing, since ready_ is still false; Setup makes up for it with
// its own Refresh.
void MediaPlayerPanel::OnEnable() { Refresh(); }

// Without liveUpdate the panel switches itself off at its first Update. Enabling it again shows
// the current state once through OnEnable.
void MediaPlayerPanel::Update() {
  if (liveUpdate)
    Refresh();
  else
    set_enabled(false);
}

void MediaPlayerPanel::Setup() {
  if (!app) app = engine::FindObjectOfType<VideoPlayerApp>(false);
  // The click handlers keep this copy, so assigning another app later does not redirect buttons
  // already connected.
  Ref<VideoPlayerApp> a = app;
  Ref<MediaPlayerPanel> self(this);
  // Uses the button member at the time of the call, so each case has to take its button before
  // calling this.
  auto click = [&](std::function<void()> f) { button->onClick().AddListener(std::move(f)); };
  switch (kind) {
    // The four text kinds share a label, but Refresh leaves StaticText alone, so its text stays as
    // the scene set it.
    case MediaPanelControlKind::Title:
    case MediaPanelControlKind::StaticText:
    case MediaPanelControlKind::CurrentTime:
    case MediaPanelControlKind::TotalTime:
      label = GetComponent<engine::Text>();
      break;
    case MediaPanelControlKind::Thumbnail:
      image = GetComponent<engine::Image>();
      break;
    case MediaPanelControlKind::SeekBar:
      slider = GetComponent<engine::Slider>();
      break;
    case MediaPanelControlKind::PlayButton:
    case MediaPanelControlKind::PauseButton:
      button = GetComponent<engine::Button>();
      // Play and pause use an animator found from the parent chain; the other buttons use one on
      // their own object.
      animator = GetComponentInParent<engine::Animator>();
      if (kind == MediaPanelControlKind::PlayButton)
        click([a] { a->Play(); });
      else
        click([a] { a->Pause(); });
      break;
    case MediaPanelControlKind::ForwardButton:
    case MediaPanelControlKind::BackButton:
      button = GetComponent<engine::Button>();
      animator = GetComponent<engine::Animator>();
      if (kind == MediaPanelControlKind::ForwardButton)
        click([a] { a->SeekForward(); });
      else
        click([a] { a->SeekBack(); });
      break;
    case MediaPanelControlKind::LoopButton: {
      button = GetComponent<engine::Button>();
      animator = GetComponent<engine::Animator>();
      click([self] { self->ToggleLoop(); });
      // A missing or unreadable word counts as not looping.
      const bool looping = FlagWords::Parse(PlayerPrefs::GetString(keyPrefix + kLoopKey)).value_or(false);
      app->player->set_isLooping(looping);
      // Shows what the player reports, not what was asked of it.
      animator->Play(app->player->isLooping() ? kLoopOnState : kLoopOffState);
      break;
    }
    case MediaPanelControlKind::VolumeSlider:
      // Taken before the listener is added, because setting the slider below can already call
      // OnVolumeChanged.
      audioSource = app->GetComponent<engine::AudioSource>();
      slider = GetComponent<engine::Slider>();
      slider->onValueChanged().AddListener(std::function<void(float)>([self](float v) { self->OnVolumeChanged(v); }));
      // The marker tells a first run from a volume saved as 0, which the number alone could not.
      // The first run starts at full volume and saves it at once.
      if (!PlayerPrefs::HasKey(keyPrefix + kVolumeMarkerKey)) {
        slider->set_value(1.0f);
        PlayerPrefs::SetString(keyPrefix + kVolumeMarkerKey, kVolumeMarker);
        PlayerPrefs::SetFloat(keyPrefix + kVolumeKey, slider->value());
      }
      slider->set_value(PlayerPrefs::GetFloat(keyPrefix + kVolumeKey));
      audioSource->set_volume(slider->value());
      break;
    case MediaPanelControlKind::Other:
      break;
  }
  ready_ = true;
  // Enabling came before the parts were taken: the first state shows now.
  Refresh();
}

void MediaPlayerPanel::Refresh() {
  // Before Setup the kind's parts are not taken yet.
  if (!ready_ || !app || !app->enabled()) return;
  // A rebuild can drop the record last played; the element then keeps what it shows
  // rather than fail every frame.
  const VideoRecordList& videos = app->library->videos;
  // The index is checked against the list on every refresh; outside it, title and thumbnail keep
  // their last content.
  const VideoRecord* current = app->currentIndex >= 0 && app->currentIndex < static_cast<int>(videos.size())
                                   ? videos[static_cast<size_t>(app->currentIndex)].get()
                                   : nullptr;
  switch (kind) {
    case MediaPanelControlKind::Title:
      if (current) label->set_text(current->title);
      break;
    case MediaPanelControlKind::Thumbnail:
      if (current) image->set_sprite(current->thumbnail);
      break;
    case MediaPanelControlKind::CurrentTime:
      label->set_text(TimeText(app->currentMinutes, app->currentSeconds));
      break;
    case MediaPanelControlKind::TotalTime:
      label->set_text(TimeText(app->totalMinutes, app->totalSeconds));
      break;
    case MediaPanelControlKind::SeekBar: {
      if (!app->player) break;
      engine::VideoPlayer& player = *app->player;
      // While idle the bar shows the player's time. While held it is the source, and the branch
      // below moves the player to it.
      if (seekIdle) {
        // Shown without notification: a listener on the bar must hear only the user.
        const auto length = static_cast<float>(player.length());
        // An old value beyond the new length is cleared silently before the maximum shrinks. Going
        // from 200 to a video of 90 seconds, setting the maximum first would pull the value down
        // to 90 and could notify listeners as if the user had moved the bar.
        if (slider->value() > length) slider->SetValueWithoutNotify(0.0f);
        if (slider->maxValue() != length) slider->set_maxValue(length);
        slider->SetValueWithoutNotify(static_cast<float>(player.time()));
      } else if (slider->value() <= static_cast<float>(app->DurationSeconds())) {
        // Reached only while the bar is held and its value lies within the video's duration.
        player.set_time(slider->value());
      }
      break;
    }
    case MediaPanelControlKind::PlayButton:
    case MediaPanelControlKind::PauseButton:
      // Both buttons play the same pair of states, so the two stay in step whichever was clicked.
      animator->Play(app->player->isPlaying() ? kPlayingState : kNotPlayingState);
      break;
    default:
      break;
  }
}

void MediaPlayerPanel::ToggleLoop() {
  engine::VideoPlayer& player = *app->player;
  const bool on = !player.isLooping();
  player.set_isLooping(on);
  animator->Play(on ? kLoopOnState : kLoopOffState);
  // Saved as the word that Setup parses on the next start, under the same prefix.
  PlayerPrefs::SetString(keyPrefix + kLoopKey, FlagWords::Word(on));
}

// The argument is ignored; the slider's own value is applied and saved, so the sound and the
// stored number agree.
void MediaPlayerPanel::OnVolumeChanged(float) {
  if (!audioSource) audioSource = app->GetComponent<engine::AudioSource>();
  audioSource->set_volume(slider->value());
  PlayerPrefs::SetFloat(keyPrefix + kVolumeKey, slider->value());
}

void MediaPlayerPanel::OnSeekChanged(float) {
  // A position past the duration is ignored rather than cut to the end.
  if (slider->value() <= static_cast<float>(app->DurationSeconds())) app->player->set_time(slider->value());
}

void MediaPlayerPanel::StopPlayback() {
  // Rewinds before pausing, so the next play starts from the beginning.
  app->player->set_time(0.0);
  app->Pause();
}

void MediaPlayerPanel::PlayPressedState() { animator->Play(kPressedState); }

void MediaPlayerPanel::OnPointerDown(engine::PointerEventData&) {
  // Pressing hands control of the time to the user until OnPointerUp gives it back; other kinds
  // ignore both events.
  if (kind == MediaPanelControlKind::SeekBar) seekIdle = false;
}

void MediaPlayerPanel::OnPointerUp(engine::PointerEventData&) {
  if (kind == MediaPanelControlKind::SeekBar) seekIdle = true;
}

}  // namespace game
