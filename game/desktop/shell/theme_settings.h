#pragma once
// The desktop's personalisation settings: custom accent colours on or off and picked from
// swatch rows (written into the theme palette), icons arranged by the icon area's layout
// or placed freely, icon places remembered or not, all kept per profile; and the profile
// reset, which deletes the profile's keys, blanks the screen and returns the desktop to
// the first-run setup.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/transform.h"
#include "engine/ui/toggle.h"
#include "game/desktop/shell/delayed_enabler.h"
#include "game/desktop/shell/desktop_power_control.h"
#include "game/desktop/shell/setup_step_wizard.h"
#include "game/desktop/shell/theme_color_applier.h"
#include "game/desktop/shell/user_account_setup.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ThemeSettings : public engine::MonoBehaviour {
  ENGINE_OBJECT(ThemeSettings, engine::MonoBehaviour)

 public:
  // Saved under keyPrefix; the accent texts are hex digits without the marker. The three
  // flags are also the saved keys of the settings page's switches (a switch keyed
  // "CustomAccents" saves under "CustomAccentsSwitch"), so switch and setting agree.
  struct Keys {
    static constexpr const char* kCustomAccents = "CustomAccentsSwitch";
    static constexpr const char* kAccent = "AccentColor";
    static constexpr const char* kAccent2 = "AccentColor2";
    static constexpr const char* kArrangeIcons = "ArrangeIconsSwitch";
    static constexpr const char* kRememberPositions = "RememberIconsSwitch";
  };
  static constexpr const char* kHtmlMarker = "#";
  static constexpr const char* kResetRoutine = "ResetRoutine";
  static constexpr const char* kUnparsedAccent = "Theme settings: saved accent colour text is not a colour: ";

  engine::Ref<ThemePalette> palette;
  engine::Ref<DesktopPowerControl> powerControl;
  engine::Ref<UserAccountSetup> userAccount;
  engine::Ref<SetupStepWizard> setupWizard;
  engine::Ref<engine::Transform> accentSwatches;
  engine::Ref<engine::Transform> accent2Swatches;
  engine::Ref<DelayedEnabler> iconArea;
  bool arrangeIconsByDefault = true;
  // Remembered icon places when nothing is saved; a scene whose icons keep their places
  // sets it, so a first start does not switch their saving off.
  bool rememberIconPositionsByDefault = false;
  std::string keyPrefix = UserAccountSetup::kDefaultKeyPrefix;
  engine::Ref<engine::Toggle> selectedSwatch;

  void Start() override;
  void SetAccentColor(const std::string& colourText);
  void SetAccent2Color(const std::string& colourText);
  void EnableCustomAccents();
  void DisableCustomAccents();
  void SetArrangeIcons(bool value);
  void SetRememberIconPositions(bool value);
  void SelectSavedSwatches();
  void DeleteProfileKeys();
  void ResetProfile();
  void DeleteAllPreferences();
  engine::IEnumerator ResetRoutine();

  std::string Key(const char* text) const { return keyPrefix + text; }
  // The colour an accent text names ("#" + text); (0, 0, 0, 0) when it names none.
  static engine::Color ParseAccent(const std::string& colourText);

  static void Declare(engine::Declaration<ThemeSettings>& d);

 private:
  // The palette colour takes the text's red, green and blue and keeps its own alpha.
  void SetAccent(engine::Color& target, const char* key, const std::string& colourText);
  void ApplySaved(engine::Color& target, const char* key);
  void SelectSwatch(const engine::Ref<engine::Transform>& parent, const char* key);
  // A saved word reads as true unless it is the false word; a missing key as `whenMissing`.
  bool SavedFlag(const char* key, bool whenMissing) const;
};

}  // namespace game
