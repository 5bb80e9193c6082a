/*
 * Connects the theme and desktop-icon choices of a profile with the saved preferences, and resets
 * the profile. Start takes the key prefix from the user account, then loads the saved accents into
 * the shared palette and the two icon flags into the icon area. The setters change the live object
 * and store the choice together, so both stay in step. A reset deletes the keys first, blanks the
 * screen, and lets a delayed coroutine bring back the first setup step.
 */
#include "game/desktop/shell/theme_settings.h"

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"
#include "engine/math/color_utility.h"
#include "game/desktop/kit/flag_words.h"
#include "game/desktop/shell/desktop_icon_layout.h"
#include "game/desktop/shell/network_list.h"
#include "game/desktop/shell/system_clock.h"

using namespace engine;

namespace game {

void ThemeSettings::Declare(Declaration<ThemeSettings>& d) {
  d.Field("palette", &ThemeSettings::palette)
      .Field("powerControl", &ThemeSettings::powerControl)
      .Field("userAccount", &ThemeSettings::userAccount)
      .Field("setupWizard", &ThemeSettings::setupWizard)
      .Field("accentSwatches", &ThemeSettings::accentSwatches)
      .Field("accent2Swatches", &ThemeSettings::accent2Swatches)
      .Field("iconArea", &ThemeSettings::iconArea)
      .Field("arrangeIconsByDefault", &ThemeSettings::arrangeIconsByDefault)
      .Field("rememberIconPositionsByDefault", &ThemeSettings::rememberIconPositionsByDefault)
      .Field("keyPrefix", &ThemeSettings::keyPrefix)
      .Field("selectedSwatch", &ThemeSettings::selectedSwatch)
      .Method("SetAccentColor", &ThemeSettings::SetAccentColor)
      .Method("SetAccent2Color", &ThemeSettings::SetAccent2Color)
      .Method("EnableCustomAccents", &ThemeSettings::EnableCustomAccents)
      .Method("DisableCustomAccents", &ThemeSettings::DisableCustomAccents)
      .Method("SetArrangeIcons", &ThemeSettings::SetArrangeIcons)
      .Method("SetRememberIconPositions", &ThemeSettings::SetRememberIconPositions)
      .Method("SelectSavedSwatches", &ThemeSettings::SelectSavedSwatches)
      .Method("DeleteProfileKeys", &ThemeSettings::DeleteProfileKeys)
      .Method("ResetProfile", &ThemeSettings::ResetProfile)
      .Method("DeleteAllPreferences", &ThemeSettings::DeleteAllPreferences)
      .Routine(kResetRoutine, &ThemeSettings::ResetRoutine);
}

ENGINE_REGISTER(ThemeSettings)

Color ThemeSettings::ParseAccent(const std::string& colourText) {
  // The parse result is not checked here; ApplySaved makes its own check when it needs to warn.
  Color c;
  ColorUtility::TryParseHtmlString(kHtmlMarker + colourText, c);
  return c;
}

bool ThemeSettings::SavedFlag(const char* key, bool whenMissing) const {
  // The default counts only while the key is missing. Once a word is stored, only one that parses
  // to false turns the flag off.
  if (!PlayerPrefs::HasKey(Key(key))) return whenMissing;
  return FlagWords::Parse(PlayerPrefs::GetString(Key(key))) != false;
}

void ThemeSettings::Start() {
  if (!userAccount) userAccount = FindObjectOfType<UserAccountSetup>();
  // The prefix has to be in place before the preference reads below, which belong to this profile.
  if (userAccount) keyPrefix = userAccount->keyPrefix;
  if (FlagWords::Parse(PlayerPrefs::GetString(Key(Keys::kCustomAccents))) == true) {
    ApplySaved(palette->customAccentColor, Keys::kAccent);
    ApplySaved(palette->customAccentColor2, Keys::kAccent2);
    SelectSavedSwatches();
  }
  // Both setters also store the value they get, so with an icon area present the defaults become
  // saved choices at the first start, and changing a default later does not affect that profile.
  SetArrangeIcons(SavedFlag(Keys::kArrangeIcons, arrangeIconsByDefault));
  SetRememberIconPositions(SavedFlag(Keys::kRememberPositions, rememberIconPositionsByDefault));
}

// A text that is no colour still goes through (as black) and is kept as it was, so
// nothing is lost; the log says why the accent went dark.
void ThemeSettings::ApplySaved(Color& target, const char* key) {
  const std::string text = PlayerPrefs::GetString(Key(key));
  Color probe;
  if (!text.empty() && !ColorUtility::TryParseHtmlString(kHtmlMarker + text, probe))
    Debug::LogWarning(kUnparsedAccent + text, this);
  SetAccent(target, key, text);
}

void ThemeSettings::SetAccent(Color& target, const char* key, const std::string& colourText) {
  const Color c = ParseAccent(colourText);
  // Only red, green and blue come from the text; the palette colour keeps its alpha. A text for
  // (1, 0.5, 0) on a colour with alpha 0.8 gives (1, 0.5, 0, 0.8).
  target = Color(c.r, c.g, c.b, target.a);
  PlayerPrefs::SetString(Key(key), colourText);
}

void ThemeSettings::SetAccentColor(const std::string& colourText) {
  SetAccent(palette->customAccentColor, Keys::kAccent, colourText);
}

void ThemeSettings::SetAccent2Color(const std::string& colourText) {
  SetAccent(palette->customAccentColor2, Keys::kAccent2, colourText);
}

void ThemeSettings::EnableCustomAccents() {
  // Mode 1 makes the accent slots of ThemeColorApplier read the custom pair. With a live palette
  // this shows on the next update; appliers that ran once keep the old colour until activated
  // again.
  palette->accentMode = 1;
  PlayerPrefs::SetString(Key(Keys::kCustomAccents), FlagWords::kTrue);
}

void ThemeSettings::DisableCustomAccents() {
  palette->accentMode = 0;
  PlayerPrefs::SetString(Key(Keys::kCustomAccents), FlagWords::kFalse);
}

void ThemeSettings::SetArrangeIcons(bool value) {
  // Without an icon area nothing is stored either, so the saved choice survives.
  if (!iconArea) return;
  if (value) iconArea->Enable();
  else iconArea->Disable();
  PlayerPrefs::SetString(Key(Keys::kArrangeIcons), FlagWords::Word(value));
}

void ThemeSettings::SetRememberIconPositions(bool value) {
  if (!iconArea) return;
  for (Transform* child : iconArea->transform()->children()) {
    // Each child of the icon area must carry a DesktopIconLayout, since the result is used
    // unchecked.
    DesktopIconLayout& icon = *child->GetComponent<DesktopIconLayout>();
    icon.savePosition = value;
    // Switching the option off also deletes the saved positions, so switching it on again does not
    // bring the old ones back.
    if (value) icon.RestorePosition();
    else icon.DeleteSaved();
  }
  PlayerPrefs::SetString(Key(Keys::kRememberPositions), FlagWords::Word(value));
}

void ThemeSettings::SelectSwatch(const Ref<Transform>& parent, const char* key) {
  if (!parent) return;
  const std::string saved = PlayerPrefs::GetString(Key(key));
  for (Transform* child : parent->children()) {
    // A swatch is found by its object name, which must equal the saved colour text exactly; a
    // colour without such a swatch selects nothing.
    if (child->gameObjectPtr()->name() != saved) continue;
    selectedSwatch = child->GetComponent<Toggle>();
    // Set silently and then announced by hand, so the listeners run once even if the toggle was
    // already on.
    selectedSwatch->SetIsOnWithoutNotify(true);
    selectedSwatch->onValueChanged().Invoke(true);
  }
}

void ThemeSettings::SelectSavedSwatches() {
  // Both calls write selectedSwatch, so it ends as the second accent's swatch, or the first
  // accent's if the second has no match.
  SelectSwatch(accentSwatches, Keys::kAccent);
  SelectSwatch(accent2Swatches, Keys::kAccent2);
}

void ThemeSettings::DeleteProfileKeys() {
  using P = UserAccountSetup::Keys;
  // Account keys carry the profile's prefix. The accent texts and icon flags are not in this list
  // and stay stored.
  for (const char* key : {P::kSetupComplete, P::kFirstName, P::kLastName, P::kPassword, P::kAvatar,
                          P::kRecoveryAnswer, P::kRecoveryPrompt, P::kAccountKind})
    PlayerPrefs::DeleteKey(Key(key));
  // The alarm clock writes and the clock reads these without a prefix.
  for (int n = 1; n <= SystemClock::kAlarmCount; ++n)
    for (const char* suffix : SystemClock::kAlarmSuffixes)
      PlayerPrefs::DeleteKey(SystemClock::kAlarmKey + std::to_string(n) + suffix);
  // With the alarms numbered from 1, the loops above cover 4 times 5 keys, from Alarm1_title to
  // Alarm4_enabled; the network keys are prefixed again.
  PlayerPrefs::DeleteKey(Key(NetworkList::kConnectedNameKey));
  PlayerPrefs::DeleteKey(Key(NetworkList::kConnectedIndexKey));
}

void ThemeSettings::ResetProfile() {
  // The keys go before the coroutine starts, so LoadProfile there runs after they have been
  // deleted.
  DeleteProfileKeys();
  powerControl->BlankScreen();
  StartCoroutine(kResetRoutine);
}

// Clears the preferences of all profiles, not just this one; the palette and running components
// keep their current values.
void ThemeSettings::DeleteAllPreferences() { PlayerPrefs::DeleteAll(); }

IEnumerator ThemeSettings::ResetRoutine() {
  // Waits out the power control's delay after BlankScreen before the desktop and the setup pages
  // change.
  co_yield WaitForSeconds(powerControl->delay);
  // The accent texts survive the reset, but this stores the custom flag as off, so the next Start
  // does not load them.
  DisableCustomAccents();
  userAccount->LoadProfile();
  userAccount->desktopAnimator->Play(UserAccountSetup::States::kDesktopHidden);
  setupWizard->GoTo(0);
  // The wizard needs at least one step; the first one's page and indicator are put into the shown
  // state after GoTo(0).
  const SetupStep& first = At(setupWizard->steps, 0);
  SetupStepWizard::PlayOn(first.page, SetupStepWizard::kShownState);
  SetupStepWizard::PlayOn(first.indicator, SetupStepWizard::kShownState);
}

}  // namespace game
