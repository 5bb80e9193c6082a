/*
 * Connects one interface element to the music screen. Start settles the key prefix, then
 * Initialize finds the screen, fetches the components its kind needs, adds listeners and joins the
 * screen's controls list. From then on Refresh copies state from the screen and its audio source
 * into the element, when enabled and on each Update while liveRefresh is set. User input travels
 * the other way: listeners call the screen, move the source or flip the screen's flags, and
 * settings are written to the preferences.
 */
#include "game/apps/music/player_control_element.h"

#include <exception>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"
#include "game/apps/music/music_player_screen.h"

namespace game {

using engine::PlayerPrefs;
using engine::Ref;

void PlayerControlElement::Declare(engine::Declaration<PlayerControlElement>& d) {
  d.Field("screen", &PlayerControlElement::screen)
      .Field("accountSetup", &PlayerControlElement::accountSetup)
      .Field("liveRefresh", &PlayerControlElement::liveRefresh)
      .Field("kind", &PlayerControlElement::kind)
      .Field("keyPrefix", &PlayerControlElement::keyPrefix)
      .Field("label", &PlayerControlElement::label)
      .Field("image", &PlayerControlElement::image)
      .Field("slider", &PlayerControlElement::slider)
      .Field("button", &PlayerControlElement::button)
      .Field("animator", &PlayerControlElement::animator)
      .Method("Refresh", &PlayerControlElement::Refresh)
      .Method("OnSeek", &PlayerControlElement::OnSeekFromScene)
      .Method("OnVolumeChanged", &PlayerControlElement::OnVolumeChanged)
      .Method("ToggleRepeat", &PlayerControlElement::ToggleRepeat)
      .Method("ToggleShuffle", &PlayerControlElement::ToggleShuffle)
      .Method("RewindToStart", &PlayerControlElement::RewindToStart)
      .Method("PlayPressAnimation", &PlayerControlElement::PlayPressAnimation)
      .Method("ReplayToggleStates", &PlayerControlElement::ReplayToggleStates);
}

ENGINE_REGISTER(PlayerControlElement)

void PlayerControlElement::Start() {
  if (!accountSetup) accountSetup = engine::FindObjectOfType<UserAccountSetup>(false);
  // The prefix has to be settled before Initialize, which already reads the repeat, shuffle and
  // volume preferences under it.
  if (accountSetup) keyPrefix = accountSetup->keyPrefix;
  Initialize();
}

void PlayerControlElement::OnEnable() { Refresh(); }

// With liveRefresh off, the first Update disables the component and so ends the per-frame work.
// Enabling it again gives one Refresh through OnEnable before the next Update disables it once
// more.
void PlayerControlElement::Update() {
  if (liveRefresh)
    Refresh();
  else
    set_enabled(false);
}

bool PlayerControlElement::ReadSwitch(const char* key) const {
  const std::string k = keyPrefix + key;
  return PlayerPrefs::HasKey(k) && PlayerPrefs::GetString(k) == kOnWord;
}

void PlayerControlElement::ShowSwitch(bool on, const char* onState, const char* offState) {
  animator->Play(on ? onState : offState);
}

// Must run once per control. A second run would add the listeners again, so one click on repeat
// would flip the flag twice and leave it unchanged, and the control would stand twice in the
// screen's list.
void PlayerControlElement::Initialize() {
  if (!screen) {
    try {
      // The loop does not stop at a match, so the last screen in a named scene wins.
      for (const Ref<MusicPlayerScreen>& s : engine::FindObjectsOfType<MusicPlayerScreen>(true))
        if (!s->gameObject()->scene().name().empty()) screen = s;
    } catch (const std::exception&) {
      engine::Debug::LogError("The music player control found no player screen", this);
      return;
    }
  }
  // Without a screen initialized_ stays false, so Refresh keeps returning early and no listener is
  // attached.
  if (!screen) return;
  Ref<PlayerControlElement> self(this);
  auto click = [&](auto f) { button->onClick().AddListener(std::function<void()>(f)); };
  switch (kind) {
    case PlayerControlKind::Title:
    case PlayerControlKind::Artist:
    case PlayerControlKind::Detail:
    case PlayerControlKind::ElapsedTime:
    case PlayerControlKind::TotalTime:
      label = GetComponent<engine::Text>();
      break;
    case PlayerControlKind::Cover:
      image = GetComponent<engine::Image>();
      break;
    case PlayerControlKind::SeekBar:
      slider = GetComponent<engine::Slider>();
      slider->onValueChanged().AddListener(std::function<void(float)>([self](float v) { self->OnSeek(v); }));
      break;
    case PlayerControlKind::PlayButton:
    case PlayerControlKind::PauseButton: {
      button = GetComponent<engine::Button>();
      animator = GetComponentInParent<engine::Animator>();
      Ref<MusicPlayerScreen> s = screen;
      if (kind == PlayerControlKind::PlayButton)
        click([s] { s->Play(); });
      else
        click([s] { s->Pause(); });
      break;
    }
    case PlayerControlKind::NextButton:
    case PlayerControlKind::PreviousButton: {
      button = GetComponent<engine::Button>();
      animator = GetComponent<engine::Animator>();
      Ref<MusicPlayerScreen> s = screen;
      if (kind == PlayerControlKind::NextButton) {
        // Listeners run in the order they were added: the screen changes song first, then the
        // rewind acts on the source as Next left it. Rewinding first would only move the old
        // song's position.
        click([s] { s->Next(); });
        click([self] { self->RewindToStart(); });
        click([self] { self->PlayPressAnimation(); });
      } else {
        click([s] { s->Previous(); });
        click([self] { self->RewindToStart(); });
        click([self] { self->PlayPressAnimationPrevious(); });
      }
      break;
    }
    case PlayerControlKind::RepeatToggle:
      button = GetComponent<engine::Button>();
      animator = GetComponent<engine::Animator>();
      click([self] { self->ToggleRepeat(); });
      // Replaces whatever the screen held with the saved choice; a profile with nothing saved gets
      // repeat off.
      screen->repeat = ReadSwitch(kRepeatKey);
      ShowSwitch(screen->repeat, kRepeatOnState, kRepeatOffState);
      break;
    case PlayerControlKind::ShuffleToggle:
      button = GetComponent<engine::Button>();
      animator = GetComponent<engine::Animator>();
      click([self] { self->ToggleShuffle(); });
      screen->shuffle = ReadSwitch(kShuffleKey);
      ShowSwitch(screen->shuffle, kShuffleOnState, kShuffleOffState);
      break;
    case PlayerControlKind::VolumeSlider:
      slider = GetComponent<engine::Slider>();
      slider->onValueChanged().AddListener(std::function<void(float)>([self](float v) { self->OnVolumeChanged(v); }));
      // The marker key tells a first run from a stored volume. Without it the slider would take
      // its value from a volume key that was never written, instead of starting at 1.
      if (!PlayerPrefs::HasKey(keyPrefix + kVolumeMarkerKey)) {
        slider->set_value(1.0f);
        PlayerPrefs::SetString(keyPrefix + kVolumeMarkerKey, kVolumeMarker);
        PlayerPrefs::SetFloat(keyPrefix + kVolumeKey, slider->value());
      }
      // The listener is already attached, so a change here also runs OnVolumeChanged. The direct
      // set_volume below covers the case of no change, such as a first run where the slider
      // already stands at 1.
      slider->set_value(PlayerPrefs::GetFloat(keyPrefix + kVolumeKey));
      if (screen->audioSource) screen->audioSource->set_volume(slider->value());
      break;
  }
  // Joining comes after the early returns, so the list holds no control that found no screen. The
  // flag must be set before Refresh, which does nothing without it.
  screen->controls.push_back(self);
  initialized_ = true;
  Refresh();
}

void PlayerControlElement::Refresh() {
  // Before Initialize the kind's parts are not taken yet.
  if (!initialized_ || !screen || !screen->enabled()) return;
  engine::AudioSource& source = *screen->audioSource;
  Ref<engine::AudioClip> clip = source.clip();
  // With no clip loaded the element keeps what it last showed.
  if (!clip) return;
  const SongRecord& song = *engine::At(screen->currentPlaylist->songs, screen->currentIndex);
  switch (kind) {
    case PlayerControlKind::Title:
      label->set_text(song.title);
      break;
    case PlayerControlKind::Artist:
      label->set_text(song.artist);
      break;
    case PlayerControlKind::Detail:
      label->set_text(song.detail);
      break;
    case PlayerControlKind::Cover:
      image->set_sprite(song.cover);
      break;
    case PlayerControlKind::ElapsedTime:
      label->set_text(MusicPlayerScreen::TimeText(screen->elapsedMinutes * 60 + screen->elapsedSeconds));
      break;
    case PlayerControlKind::TotalTime:
      // Brought up to date first, since clipLength may still belong to the previous song.
      screen->UpdateClipLength();
      label->set_text(MusicPlayerScreen::TimeText(screen->clipLength));
      break;
    case PlayerControlKind::SeekBar: {
      // Shown without notification: only the user's drag seeks.
      const float length = clip->length();
      // The value is moved into range silently before the maximum shrinks. With the slider at 250
      // and a new clip of 180 seconds it drops to 0 first, so lowering the maximum has nothing to
      // clamp and raises no seek.
      if (slider->value() > length) slider->SetValueWithoutNotify(0.0f);
      if (slider->maxValue() != length) slider->set_maxValue(length);
      slider->SetValueWithoutNotify(source.time());
      break;
    }
    case PlayerControlKind::PlayButton:
    case PlayerControlKind::PauseButton:
      animator->Play(source.isPlaying() ? kPlayingState : kNotPlayingState);
      break;
    case PlayerControlKind::RepeatToggle:
      ShowSwitch(screen->repeat, kRepeatOnState, kRepeatOffState);
      break;
    case PlayerControlKind::ShuffleToggle:
      ShowSwitch(screen->shuffle, kShuffleOnState, kShuffleOffState);
      break;
    case PlayerControlKind::NextButton:
    case PlayerControlKind::PreviousButton:
    case PlayerControlKind::VolumeSlider:
      break;
  }
}

// Ignores the last hundredth of a second, so dragging to the far end does not seek: in a
// 180-second clip 179.5 is applied and 180 is not. The argument serves only this test; the
// position applied is the slider's own value.
void PlayerControlElement::OnSeek(float value) {
  Ref<engine::AudioClip> clip = screen->audioSource->clip();
  if (!clip || value > clip->length() - 0.01f) return;
  screen->audioSource->set_time(slider->value());
}

void PlayerControlElement::OnSeekFromScene(float value) { OnSeek(value); }

void PlayerControlElement::OnVolumeChanged(float) {
  if (!screen->audioSource) screen->audioSource = screen->GetComponent<engine::AudioSource>();
  if (screen->audioSource) screen->audioSource->set_volume(slider->value());
  PlayerPrefs::SetFloat(keyPrefix + kVolumeKey, slider->value());
}

void PlayerControlElement::ToggleRepeat() {
  // Flipped first, because both the animation and the saved word below are taken from the new
  // value.
  screen->repeat = !screen->repeat;
  ShowSwitch(screen->repeat, kRepeatOnState, kRepeatOffState);
  PlayerPrefs::SetString(keyPrefix + kRepeatKey, screen->repeat ? kOnWord : kOffWord);
}

void PlayerControlElement::ToggleShuffle() {
  screen->shuffle = !screen->shuffle;
  ShowSwitch(screen->shuffle, kShuffleOnState, kShuffleOffState);
  PlayerPrefs::SetString(keyPrefix + kShuffleKey, screen->shuffle ? kOnWord : kOffWord);
}

void PlayerControlElement::RewindToStart() { screen->audioSource->set_time(0.0f); }

void PlayerControlElement::PlayPressAnimation() { animator->Play(kPressState); }
void PlayerControlElement::PlayPressAnimationPrevious() { animator->Play(kPressState); }

void PlayerControlElement::ReplayToggleStates() {
  if (kind == PlayerControlKind::VolumeSlider) {
    // Unlike the seek bar's silent update, set_value lets a change reach OnVolumeChanged, which
    // passes the stored volume on to the source.
    slider->set_value(PlayerPrefs::GetFloat(keyPrefix + kVolumeKey));
    return;
  }
  if (!animator || !animator->gameObject()->activeInHierarchy()) return;
  if (kind == PlayerControlKind::RepeatToggle) ShowSwitch(!screen->repeat, kRepeatOnState, kRepeatOffState);
  if (kind == PlayerControlKind::ShuffleToggle) ShowSwitch(!screen->shuffle, kShuffleOnState, kShuffleOffState);
}

}  // namespace game
