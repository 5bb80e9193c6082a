/*
 * Loads a computer's user profile, chooses the screen it opens with, and handles editing, locking
 * and unlocking. Start settles the key prefix, then LoadProfile fills the members from the preset
 * or from the saved keys and shows either the startup screen or the first-run setup. The setters
 * change members, saved keys or both, and FinishSetup marks the profile as complete. Lock, Wake
 * and CheckPassword drive the lock and desktop animators and fire the matching events, guided by
 * hasPassword and the stored form of the password. The startup screen runs beside this on a timer
 * and brings up the lock screen when its delay ends.
 */
#include "game/desktop/shell/user_account_setup.h"

#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/desktop/shell/animated_panel_toggle.h"
#include "game/desktop/shell/profile_field.h"
#include "game/desktop/shell/secret_hash.h"

using namespace engine;

namespace game {

// ---- StartupScreen

void StartupScreen::Declare(Declaration<StartupScreen>& d) {
  // The two routines are registered under the same constants that StartCoroutine and StopCoroutine
  // are given, so a routine's name has to change in one place only.
  d.Field("onBoot", &StartupScreen::onBoot)
      .Field("onFinished", &StartupScreen::onFinished)
      .Field("animator", &StartupScreen::animator)
      .Field("nextScreen", &StartupScreen::nextScreen)
      .Field("delay", &StartupScreen::delay)
      .Method("Show", &StartupScreen::Show)
      .Routine(kHandOver, &StartupScreen::HandOver)
      .Routine(kDeactivate, &StartupScreen::Deactivate);
}

ENGINE_REGISTER(StartupScreen)

void StartupScreen::Start() { StartCoroutine(kHandOver); }

// The object has to be active before its state is played, because Deactivate switches it off at
// the end of each run. The timer then starts again from the full delay.
void StartupScreen::Show() {
  animator->gameObject()->SetActive(true);
  animator->Play(kShowState);
  StartCoroutine(kHandOver);
}

IEnumerator StartupScreen::HandOver() {
  co_yield WaitForSeconds(delay);
  // The hide state plays while the lock screen is switched on behind it. Deactivate waits one more
  // second, so with the default delay of 3 the startup object goes off about 4 seconds after the
  // start.
  if (animator->gameObject()->activeInHierarchy()) animator->Play(kHideState);
  if (nextScreen && nextScreen->lockAnimator) nextScreen->lockAnimator->gameObject()->SetActive(true);
  onFinished.Invoke();
  StopCoroutine(kHandOver);
  StartCoroutine(kDeactivate);
}

IEnumerator StartupScreen::Deactivate() {
  co_yield WaitForSeconds(1.0f);
  animator->gameObject()->SetActive(false);
}

// ---- UserAccountSetup

void UserAccountSetup::Declare(Declaration<UserAccountSetup>& d) {
  // The members that LoadProfile and the setters fill are declared read-only where they are
  // declared at all. The stored password and the loaded recovery prompt and answer are not
  // declared here; only their preset counterparts are.
  d.Field("startupScreen", &UserAccountSetup::startupScreen)
      .Field("setupAnimator", &UserAccountSetup::setupAnimator)
      .Field("lockAnimator", &UserAccountSetup::lockAnimator)
      .Field("desktopAnimator", &UserAccountSetup::desktopAnimator)
      .Field("passwordInput", &UserAccountSetup::passwordInput)
      .Field("fader", &UserAccountSetup::fader)
      .Field("avatarLibrary", &UserAccountSetup::avatarLibrary)
      .Field("avatarButtonPrefab", &UserAccountSetup::avatarButtonPrefab)
      .Field("avatarButtonParent", &UserAccountSetup::avatarButtonParent)
      .Field("minNameLength", &UserAccountSetup::minNameLength)
      .Field("maxNameLength", &UserAccountSetup::maxNameLength)
      .Field("minPasswordLength", &UserAccountSetup::minPasswordLength)
      .Field("maxPasswordLength", &UserAccountSetup::maxPasswordLength)
      .Field("onUnlock", &UserAccountSetup::onUnlock)
      .Field("onLock", &UserAccountSetup::onLock)
      .Field("onWrongPassword", &UserAccountSetup::onWrongPassword)
      .Field("presetFirstName", &UserAccountSetup::presetFirstName)
      .Field("presetLastName", &UserAccountSetup::presetLastName)
      .Field("presetPassword", &UserAccountSetup::presetPassword)
      .Field("presetRecoveryPrompt", &UserAccountSetup::presetRecoveryPrompt)
      .Field("presetRecoveryAnswer", &UserAccountSetup::presetRecoveryAnswer)
      .Field("usePreset", &UserAccountSetup::usePreset)
      .Field("saveAvatarIndex", &UserAccountSetup::saveAvatarIndex)
      .Field("deleteAllAtStart", &UserAccountSetup::deleteAllAtStart)
      .Field("avatarIndex", &UserAccountSetup::avatarIndex)
      .Field("customKeyPrefix", &UserAccountSetup::customKeyPrefix)
      .Field("keyPrefix", &UserAccountSetup::keyPrefix)
      .Field("lockScreenDismissed", &UserAccountSetup::lockScreenDismissed)
      .Field("profileFields", &UserAccountSetup::profileFields)
      .ReadOnly("firstName", &UserAccountSetup::firstName)
      .ReadOnly("lastName", &UserAccountSetup::lastName)
      .ReadOnly("hasPassword", &UserAccountSetup::hasPassword)
      .ReadOnly("setupComplete", &UserAccountSetup::setupComplete)
      .Method("LoadProfile", &UserAccountSetup::LoadProfile)
      .Method("BuildAvatarButtons", &UserAccountSetup::BuildAvatarButtons)
      .Method("SetFirstName", &UserAccountSetup::SetFirstName)
      .Method("SetFirstNameFromInput", &UserAccountSetup::SetFirstNameFromInput)
      .Method("SetLastName", &UserAccountSetup::SetLastName)
      .Method("SetLastNameFromInput", &UserAccountSetup::SetLastNameFromInput)
      .Method("SetPassword", &UserAccountSetup::SetPassword)
      .Method("SetPasswordFromInput", &UserAccountSetup::SetPasswordFromInput)
      .Method("SetRecoveryPrompt", &UserAccountSetup::SetRecoveryPrompt)
      .Method("SetRecoveryPromptFromInput", &UserAccountSetup::SetRecoveryPromptFromInput)
      .Method("SetRecoveryAnswer", &UserAccountSetup::SetRecoveryAnswer)
      .Method("SetRecoveryAnswerFromInput", &UserAccountSetup::SetRecoveryAnswerFromInput)
      .Method("SetAvatar", &UserAccountSetup::SetAvatar)
      .Method("FinishSetup", &UserAccountSetup::FinishSetup)
      .Method("CollectProfileFields", &UserAccountSetup::CollectProfileFields)
      .Method("RefreshProfileFields", &UserAccountSetup::RefreshProfileFields)
      .Method("ShowStartupScreen", &UserAccountSetup::ShowStartupScreen)
      .Method("Lock", &UserAccountSetup::Lock)
      .Method("Wake", &UserAccountSetup::Wake)
      .Method("ShowLockScreenState", &UserAccountSetup::ShowLockScreenState)
      .Method("CheckPassword", &UserAccountSetup::CheckPassword)
      .Method("ShowPasswordPrompt", &UserAccountSetup::ShowPasswordPrompt)
      .Routine(kHideLockScreenLater, &UserAccountSetup::HideLockScreenLater);
}

ENGINE_REGISTER(UserAccountSetup)

void UserAccountSetup::Start() {
  // Deleting comes first, so that LoadProfile finds no saved keys and, outside preset mode, opens
  // the first-run setup. It clears all preferences, not just those under this profile's prefix.
  if (deleteAllAtStart) PlayerPrefs::DeleteAll();
  // Key() builds every saved key from keyPrefix, so the prefix has to be final before LoadProfile
  // reads or writes anything.
  if (!customKeyPrefix) keyPrefix = kDefaultKeyPrefix;
  LoadProfile();
  BuildAvatarButtons();
}

// Sets `avatar` from avatarIndex and may correct the index on the way. With five avatars an index
// of 7 or -1 becomes 0. An empty library also gives index 0, but a null sprite. Without a library
// the index is left untouched, since there is nothing to check it against.
void UserAccountSetup::ResolveAvatar(bool store) {
  if (!avatarLibrary) {
    avatar = nullptr;
    return;
  }
  const auto& list = avatarLibrary->avatars;
  if (avatarIndex < 0 || static_cast<size_t>(avatarIndex) >= list.size()) {
    avatarIndex = 0;
    if (store) PlayerPrefs::SetInt(Key(Keys::kAvatar), 0);
  }
  avatar = list.empty() ? nullptr : list[static_cast<size_t>(avatarIndex)].sprite;
}

void UserAccountSetup::ConvertPlain(std::string& value, const char* key) {
  // An empty value stays empty, because LoadProfile reads an empty password as no password. A
  // value that carries the marker is already converted, so loading a profile again does not hash
  // it twice.
  if (value.empty() || SecretHash::HasMarker(value)) return;
  // The plain text moves into a local so that it can be wiped as soon as the hash exists; the
  // member and the saved key then both hold the stored form.
  std::string plain = std::move(value);
  value = SecretHash::Hash(plain);
  SecretHash::Wipe(plain);
  PlayerPrefs::SetString(Key(key), value);
}

// A preset password is game content shared by every computer of a level, not a player's
// secret: one stored form per text serves them all, so a level of eight computers starts
// with one hash instead of eight.
const std::string& UserAccountSetup::PresetStoredForm(const std::string& preset) {
  // The map lives as long as the program and is shared by all instances. Adding entries to an
  // unordered_map does not move the existing ones, so the returned reference stays valid.
  static std::unordered_map<std::string, std::string> made;
  auto it = made.find(preset);
  if (it == made.end()) it = made.emplace(preset, SecretHash::Hash(preset)).first;
  return it->second;
}

void UserAccountSetup::LoadProfile() {
  if (!startupScreen) startupScreen = FindObjectOfType<StartupScreen>();
  // A preset profile reads and writes no saved profile keys and skips the first-run setup.
  // hasPassword comes from the preset text itself, before hashing, so an empty preset means that
  // no password is asked for.
  if (usePreset) {
    hasPassword = !presetPassword.empty();
    firstName = presetFirstName;
    lastName = presetLastName;
    password = PresetStoredForm(presetPassword);
    ResolveAvatar(false);
    ShowStartupScreen();
    return;
  }
  setupComplete = PlayerPrefs::GetInt(Key(Keys::kSetupComplete));
  firstName = PlayerPrefs::GetString(Key(Keys::kFirstName));
  lastName = PlayerPrefs::GetString(Key(Keys::kLastName));
  password = PlayerPrefs::GetString(Key(Keys::kPassword));
  recoveryPrompt = PlayerPrefs::GetString(Key(Keys::kRecoveryPrompt));
  recoveryAnswer = PlayerPrefs::GetString(Key(Keys::kRecoveryAnswer));
  // Conversion has to come before the members are used further; after it, the password and the
  // answer are each either empty or in stored form.
  ConvertPlain(password, Keys::kPassword);
  ConvertPlain(recoveryAnswer, Keys::kRecoveryAnswer);
  if (PlayerPrefs::HasKey(Key(Keys::kAvatar))) {
    avatarIndex = PlayerPrefs::GetInt(Key(Keys::kAvatar));
  } else {
    // The default is saved at once, so later loads find the key.
    avatarIndex = 0;
    PlayerPrefs::SetInt(Key(Keys::kAvatar), 0);
  }
  ResolveAvatar(true);
  // Still correct after the conversion above, which leaves an empty password empty.
  hasPassword = !password.empty();
  if (setupComplete != 0) {
    ShowStartupScreen();
    return;
  }
  // Setup is not complete, so the startup screen is switched off, both component and picture, and
  // the setup screen takes its place.
  if (startupScreen) {
    startupScreen->set_enabled(false);
    if (startupScreen->animator) startupScreen->animator->gameObject()->SetActive(false);
  }
  if (setupAnimator) {
    setupAnimator->gameObject()->SetActive(true);
    setupAnimator->Play(States::kSetupShow);
  }
}

// Rebuilds the avatar picker from the library, one button per entry and in library order.
// OnAvatarClicked relies on that order: the third button has sibling index 2 and stands for
// avatars[2]. Sorting the buttons or adding other children to the parent would break this match.
void UserAccountSetup::BuildAvatarButtons() {
  if (!avatarButtonParent || !avatarButtonPrefab) return;
  // Counting down keeps the remaining indices valid even if a child leaves its parent at once.
  for (int i = avatarButtonParent->childCount() - 1; i >= 0; --i)
    Destroy(avatarButtonParent->GetChild(i)->gameObject());
  if (avatarLibrary) {
    for (const AvatarRecord& entry : avatarLibrary->avatars) {
      Ref<GameObject> button = Instantiate(avatarButtonPrefab, Vector3::zero(), Quaternion::identity());
      button->transform()->SetParent(avatarButtonParent, false);
      button->set_name(entry.name);
      if (Ref<Transform> icon = button->transform()->Find(kAvatarIconChild))
        if (Ref<Image> image = icon->GetComponent<Image>()) image->set_sprite(entry.sprite);
      if (Ref<Button> click = button->GetComponent<Button>()) {
        // The listener captures its own reference by value, so each click reports its own button
        // after the loop has moved on.
        Ref<GameObject> self = button;
        click->onClick().AddListener(std::function<void()>([this, self] { OnAvatarClicked(self); }));
      }
    }
  }
  // The fields are collected before they are refreshed, since RefreshProfileFields works only on
  // the collected list.
  CollectProfileFields();
  RefreshProfileFields();
}

// The button's place among its siblings is the avatar index. It is resolved before it is saved, so
// a corrected index is the one that gets stored, and the profile fields are refreshed after the
// new sprite is set.
void UserAccountSetup::OnAvatarClicked(const Ref<GameObject>& button) {
  avatarIndex = button->transform()->GetSiblingIndex();
  ResolveAvatar(false);
  if (saveAvatarIndex) PlayerPrefs::SetInt(Key(Keys::kAvatar), avatarIndex);
  RefreshProfileFields();
  if (Ref<AnimatedPanelToggle> panel = button->GetComponentInParent<AnimatedPanelToggle>(true)) panel->Hide();
}

// In preset mode the new name lasts only in memory, so a saved profile under the same prefix is
// not overwritten. The profile fields are not redrawn here; a caller that needs this uses
// RefreshProfileFields.
void UserAccountSetup::SetFirstName(const std::string& text) {
  firstName = text;
  if (!usePreset) PlayerPrefs::SetString(Key(Keys::kFirstName), text);
}

void UserAccountSetup::SetLastName(const std::string& text) {
  lastName = text;
  if (!usePreset) PlayerPrefs::SetString(Key(Keys::kLastName), text);
}

// Only the hash is kept and saved. hasPassword does not change here; FinishSetup works it out from
// the saved value.
void UserAccountSetup::SetPassword(const std::string& text) {
  password = SecretHash::Hash(text);
  if (!usePreset) PlayerPrefs::SetString(Key(Keys::kPassword), password);
}

// Goes to the saved profile alone; the recoveryPrompt member takes the text when LoadProfile next
// reads the saved keys.
void UserAccountSetup::SetRecoveryPrompt(const std::string& text) {
  PlayerPrefs::SetString(Key(Keys::kRecoveryPrompt), text);
}

// Saved as a hash, like the password, so the answer can be checked later but not shown again.
void UserAccountSetup::SetRecoveryAnswer(const std::string& text) {
  PlayerPrefs::SetString(Key(Keys::kRecoveryAnswer), SecretHash::Hash(text));
}

// The FromInput forms read the field's text at the moment of the call and leave hashing and saving
// to the plain setters.
void UserAccountSetup::SetFirstNameFromInput(const Ref<InputField>& f) { SetFirstName(f->text()); }
void UserAccountSetup::SetLastNameFromInput(const Ref<InputField>& f) { SetLastName(f->text()); }
void UserAccountSetup::SetPasswordFromInput(const Ref<InputField>& f) { SetPassword(f->text()); }
void UserAccountSetup::SetRecoveryPromptFromInput(const Ref<InputField>& f) { SetRecoveryPrompt(f->text()); }
void UserAccountSetup::SetRecoveryAnswerFromInput(const Ref<InputField>& f) { SetRecoveryAnswer(f->text()); }

// An index outside the library becomes 0 before it is saved, so an index of -1 is stored as 0.
// Unlike a click on an avatar button, this does not refresh the profile fields.
void UserAccountSetup::SetAvatar(int index) {
  avatarIndex = index;
  ResolveAvatar(false);
  if (saveAvatarIndex) PlayerPrefs::SetInt(Key(Keys::kAvatar), avatarIndex);
}

void UserAccountSetup::FinishSetup() {
  setupComplete = 1;
  PlayerPrefs::SetInt(Key(Keys::kSetupComplete), 1);
  // The password is read back from its saved key, so SetPassword has to run before this. If the
  // password step was skipped, the key gives an empty text and the profile counts as having no
  // password.
  password = PlayerPrefs::GetString(Key(Keys::kPassword));
  hasPassword = !password.empty();
  RefreshProfileFields();
}

void UserAccountSetup::CollectProfileFields() {
  // Cleared first, so that collecting again does not list a field twice.
  profileFields.clear();
  for (auto& field : FindObjectsOfType<ProfileField>()) profileFields.push_back(field);
}

void UserAccountSetup::RefreshProfileFields() {
  for (auto& field : profileFields)
    if (field && field->userAccount) field->Refresh();
}

// Switches the objects on before playing the state. It does not start the timed hand-over, which
// comes from StartupScreen's own Start and Show.
void UserAccountSetup::ShowStartupScreen() {
  if (startupScreen) {
    startupScreen->set_enabled(true);
    if (startupScreen->animator) startupScreen->animator->gameObject()->SetActive(true);
  }
  if (setupAnimator) setupAnimator->gameObject()->SetActive(false);
  if (startupScreen && startupScreen->animator) startupScreen->animator->Play(StartupScreen::kShowState);
}

void UserAccountSetup::Lock() {
  if (fader) fader->FadeOut();
  // HideLockScreenLater switches this object off after an unlock, so it has to be active again
  // before the locked state can play.
  lockAnimator->gameObject()->SetActive(true);
  lockAnimator->Play(States::kLocked);
  desktopAnimator->Play(States::kDesktopHidden);
  onLock.Invoke();
}

void UserAccountSetup::Wake() {
  // With a password, this only asks for it: the desktop stays hidden and onUnlock waits for
  // CheckPassword. Without one, the desktop is shown and onUnlock fires right away.
  if (hasPassword) {
    if (fader) fader->FadeIn();
    lockAnimator->Play(States::kPasswordRequested);
    return;
  }
  if (fader) fader->FadeOut();
  lockAnimator->Play(States::kUnlocked);
  desktopAnimator->Play(States::kDesktopShown);
  onUnlock.Invoke();
}

// Puts the lock animator back into the state that matches lockScreenDismissed. No lock or unlock
// event fires, so listeners do not take it for a new one.
void UserAccountSetup::ShowLockScreenState() {
  if (lockScreenDismissed) {
    if (fader) fader->FadeOut();
    lockAnimator->Play(States::kUnlocked);
  } else {
    lockAnimator->Play(States::kLocked);
  }
}

void UserAccountSetup::CheckPassword() {
  std::string typed = passwordInput->text();
  const bool ok = SecretHash::Verify(password, typed);
  // Converts only after a successful match, when the typed text is known to be the password. The
  // empty check keeps a missing password from being turned into a stored form.
  if (ok && !SecretHash::HasMarker(password) && !password.empty()) {
    // A plain value loaded since start (a preset mode change); it too gets its stored form.
    password = SecretHash::Hash(typed);
    if (!usePreset) PlayerPrefs::SetString(Key(Keys::kPassword), password);
  }
  // Wiped only now, because the conversion above still needs the typed text. This and the emptied
  // field come before the result is acted on, so they apply to a wrong password as well.
  SecretHash::Wipe(typed);
  passwordInput->set_text("");
  if (!ok) {
    onWrongPassword.Invoke();
    return;
  }
  lockAnimator->Play(States::kPasswordAccepted);
  desktopAnimator->Play(States::kDesktopShown);
  onUnlock.Invoke();
  // The lock screen stays active for another second, so that the accepted state can play over the
  // desktop that is already showing.
  StartCoroutine(kHideLockScreenLater);
}

void UserAccountSetup::ShowPasswordPrompt() {
  if (hasPassword) {
    passwordInput->gameObject()->SetActive(false);
    lockAnimator->Play(States::kPrompt);
  } else {
    passwordInput->gameObject()->SetActive(true);
    lockAnimator->Play(States::kLocked);
  }
}

IEnumerator UserAccountSetup::HideLockScreenLater() {
  co_yield WaitForSeconds(1.0f);
  // Only the object is switched off; Lock activates it again before it plays the locked state.
  lockAnimator->gameObject()->SetActive(false);
}

}  // namespace game
