#pragma once
// Two setting controls of the desktop: an animated on/off switch that stores its state per
// profile as a flag word, and a slider that restores and stores one float setting.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class UserAccountSetup;

class ToggleSwitch : public engine::MonoBehaviour {
  ENGINE_OBJECT(ToggleSwitch, engine::MonoBehaviour)

 public:
  // The key stem's default and the suffix of the saved key; the media importer finds an
  // entry's switch by this child name.
  static constexpr const char* kSwitchKey = "Switch";
  static constexpr const char* kOnState = "SwitchOn";
  static constexpr const char* kOffState = "SwitchOff";

  engine::UnityEvent<> onTurnedOn;
  engine::UnityEvent<> onTurnedOff;
  bool saveState = true;
  std::string key = kSwitchKey;
  bool isOn = true;
  bool invokeAtStart = true;
  // Set by an owner that already put the profile prefix in `key` and fired the state
  // event: start-up then neither prefixes again nor fires a second time.
  bool keyIsFinal = false;
  engine::Ref<UserAccountSetup> userAccount;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Button> button;

  void Start() override;
  void OnEnable() override;
  void Toggle();
  void LoadOrSave();
  void Refresh();
  void FireStateEvent();
  std::string SavedKey() const { return key + kSwitchKey; }

  static void Declare(engine::Declaration<ToggleSwitch>& d);

 private:
  void PlayState(bool on);
  void DisableLaterWhenActive();
  engine::IEnumerator DisableAnimatorLater();

  bool started_ = false;
};

class SliderSetting : public engine::MonoBehaviour {
  ENGINE_OBJECT(SliderSetting, engine::MonoBehaviour)

 public:
  static constexpr const char* kSliderKey = "Slider";
  static constexpr const char* kValueText = "Value";
  static constexpr const char* kUnitText = "%";

  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> valueLabel;
  bool loadValue = false;
  std::string key = kSliderKey;
  bool showUnit = false;
  bool roundScaled = false;
  float multiplier = 1.0f;
  float value = 0.0f;

  void Start() override;
  void OnValueChanged(float v);
  void UpdateLabel();
  std::string SavedKey() const { return key + kValueText; }

  static void Declare(engine::Declaration<SliderSetting>& d);
};

}  // namespace game
