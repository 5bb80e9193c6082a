/*
 * Keeps two kinds of setting control in step with the saved preferences. The switch settles its
 * key first, then loads its saved word or stores its default, then reports the state through its
 * events; a click flips the state, fires the matching event and saves. The switch enables its
 * animator for a state change and has a delayed routine turn it off again. The slider restores its
 * float before it starts listening, then saves each change and redraws its label.
 */
#include "game/desktop/shell/toggle_switch.h"

#include <cmath>
#include <cstdio>

#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"
#include "game/desktop/kit/flag_words.h"
#include "game/desktop/kit/ui_state_names.h"
#include "game/desktop/shell/user_account_setup.h"

using namespace engine;

namespace game {

// ---- ToggleSwitch

void ToggleSwitch::Declare(Declaration<ToggleSwitch>& d) {
  d.Field("onTurnedOn", &ToggleSwitch::onTurnedOn)
      .Field("onTurnedOff", &ToggleSwitch::onTurnedOff)
      .Field("saveState", &ToggleSwitch::saveState)
      .Field("key", &ToggleSwitch::key)
      .Field("isOn", &ToggleSwitch::isOn)
      .Field("invokeAtStart", &ToggleSwitch::invokeAtStart)
      .Field("userAccount", &ToggleSwitch::userAccount)
      .Field("animator", &ToggleSwitch::animator)
      .Field("button", &ToggleSwitch::button)
      .Method("Toggle", &ToggleSwitch::Toggle)
      .Method("LoadOrSave", &ToggleSwitch::LoadOrSave)
      .Method("Refresh", &ToggleSwitch::Refresh)
      .Method("FireStateEvent", &ToggleSwitch::FireStateEvent)
      .Routine(UiStateNames::kDisableAnimatorLater, &ToggleSwitch::DisableAnimatorLater);
}

ENGINE_REGISTER(ToggleSwitch)

void ToggleSwitch::Start() {
  if (!userAccount) userAccount = FindObjectOfType<UserAccountSetup>();
  // The prefix has to be in place before LoadOrSave and may be added only once. With the prefix
  // "Profile0_" and the key "CustomAccents", SavedKey gives "Profile0_CustomAccentsSwitch".
  if (userAccount && !keyIsFinal) key = userAccount->keyPrefix + key;
  if (!animator) animator = GetComponent<Animator>();
  if (!button) button = GetComponent<Button>();
  if (button) button->onClick().AddListener(std::function<void()>([this] { Toggle(); }));
  started_ = true;
  LoadOrSave();
  // Comes after loading, so that listeners get the restored state and not the scene's default.
  if (invokeAtStart && !keyIsFinal) FireStateEvent();
}

// Before Start the key is still unprefixed: loading then would store a stray key, and
// Start loads under the prefixed key anyway.
void ToggleSwitch::OnEnable() {
  if (started_) LoadOrSave();
}

void ToggleSwitch::PlayState(bool on) {
  if (animator->gameObject()->activeInHierarchy()) animator->Play(on ? kOnState : kOffState);
}

void ToggleSwitch::DisableLaterWhenActive() {
  // On an inactive object the animator stays enabled; OnEnable goes through LoadOrSave again once
  // the object is shown.
  if (gameObject()->activeInHierarchy()) StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

void ToggleSwitch::Toggle() {
  // A routine left over from a change less than half a second ago would switch the animator off in
  // the middle of the new animation.
  StopCoroutine(UiStateNames::kDisableAnimatorLater);
  animator->set_enabled(true);
  isOn = !isOn;
  animator->Play(isOn ? kOnState : kOffState);
  (isOn ? onTurnedOn : onTurnedOff).Invoke();
  // Saved after the event, so a listener that reads this key while handling it still finds the
  // previous word.
  if (saveState) PlayerPrefs::SetString(SavedKey(), FlagWords::Word(isOn));
  DisableLaterWhenActive();
}

void ToggleSwitch::LoadOrSave() {
  StopCoroutine(UiStateNames::kDisableAnimatorLater);
  animator->set_enabled(true);
  if (!saveState) {
    Refresh();
    return;
  }
  if (PlayerPrefs::HasKey(SavedKey())) {
    // A saved text that is no flag word leaves both isOn and the saved text as they are.
    if (const std::optional<bool> word = FlagWords::Parse(PlayerPrefs::GetString(SavedKey()))) {
      isOn = *word;
      PlayState(isOn);
    }
  } else {
    PlayState(isOn);
    PlayerPrefs::SetString(SavedKey(), FlagWords::Word(isOn));
  }
  DisableLaterWhenActive();
}

// Shows the current isOn without reading or writing the preferences, which also suits a switch
// that does not save its state.
void ToggleSwitch::Refresh() {
  StopCoroutine(UiStateNames::kDisableAnimatorLater);
  animator->set_enabled(true);
  PlayState(isOn);
  DisableLaterWhenActive();
}

void ToggleSwitch::FireStateEvent() { (isOn ? onTurnedOn : onTurnedOff).Invoke(); }

IEnumerator ToggleSwitch::DisableAnimatorLater() {
  co_yield WaitForSeconds(0.5f);
  animator->set_enabled(false);
}

// ---- SliderSetting

void SliderSetting::Declare(Declaration<SliderSetting>& d) {
  d.Field("slider", &SliderSetting::slider)
      .Field("valueLabel", &SliderSetting::valueLabel)
      .Field("loadValue", &SliderSetting::loadValue)
      .Field("key", &SliderSetting::key)
      .Field("showUnit", &SliderSetting::showUnit)
      .Field("roundScaled", &SliderSetting::roundScaled)
      .Field("multiplier", &SliderSetting::multiplier)
      .Field("value", &SliderSetting::value)
      .Method("UpdateLabel", &SliderSetting::UpdateLabel);
}

ENGINE_REGISTER(SliderSetting)

void SliderSetting::Start() {
  if (!slider) slider = GetComponent<Slider>();
  if (loadValue) {
    const float v = PlayerPrefs::HasKey(SavedKey()) ? PlayerPrefs::GetFloat(SavedKey()) : slider->value();
    value = v;
    slider->set_value(v);
  }
  // Added after the value is restored, so that the set_value above does not write the setting
  // back.
  slider->onValueChanged().AddListener(std::function<void(float)>([this](float v) { OnValueChanged(v); }));
  UpdateLabel();
}

void SliderSetting::OnValueChanged(float) {
  value = slider->value();
  UpdateLabel();
  PlayerPrefs::SetFloat(SavedKey(), value);
}

void SliderSetting::UpdateLabel() {
  if (!valueLabel) return;
  char buf[64];
  // With a multiplier of 100 and a slider value of 0.125, the product 12.5 becomes 12, shown as
  // "12%" with the unit. The other branch leaves the multiplier out and shows two decimals.
  if (roundScaled) {
    // Ties go to the even neighbour (the default rounding mode).
    std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(multiplier * slider->value()));
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", slider->value());
  }
  valueLabel->set_text(std::string(buf) + (showUnit ? kUnitText : ""));
}

}  // namespace game
