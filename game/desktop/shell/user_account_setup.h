#pragma once
// The in-game computer's user profile: names, login password, recovery prompt and answer,
// avatar, and the profile key prefix that per-profile saved-preference keys start with.
// The password and the answer are held and stored only in their stored form
// (game/desktop/shell/secret_hash.h); a plain value an earlier version saved is converted when
// the profile loads. StartupScreen is the screen a completed profile starts with.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/core/transform.h"
#include "engine/ui/input_field.h"
#include "engine/ui/sprite.h"
#include "game/desktop/kit/material_fader.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AvatarLibrary;
class ProfileField;
class UserAccountSetup;

class StartupScreen : public engine::MonoBehaviour {
  ENGINE_OBJECT(StartupScreen, engine::MonoBehaviour)

 public:
  static constexpr const char* kShowState = "StartupShow";
  static constexpr const char* kHideState = "StartupHide";
  static constexpr const char* kHandOver = "HandOver";
  static constexpr const char* kDeactivate = "Deactivate";

  engine::UnityEvent<> onBoot;
  engine::UnityEvent<> onFinished;
  engine::Ref<engine::Animator> animator;
  engine::Ref<UserAccountSetup> nextScreen;
  float delay = 3.0f;

  void Start() override;
  void Show();

  static void Declare(engine::Declaration<StartupScreen>& d);

 private:
  engine::IEnumerator HandOver();
  engine::IEnumerator Deactivate();
};

class UserAccountSetup : public engine::MonoBehaviour {
  ENGINE_OBJECT(UserAccountSetup, engine::MonoBehaviour)

 public:
  // Shared by every component that keeps a prefix of its own before it copies keyPrefix;
  // also the preset recovery answer. Key texts never begin with a digit, since slot
  // prefixes end in one.
  static constexpr const char* kDefaultKeyPrefix = "Profile0_";
  struct Keys {
    static constexpr const char* kSetupComplete = "SetupComplete";
    static constexpr const char* kFirstName = "FirstName";
    static constexpr const char* kLastName = "LastName";
    static constexpr const char* kPassword = "Password";
    static constexpr const char* kAvatar = "Avatar";
    static constexpr const char* kRecoveryAnswer = "RecoveryAnswer";
    static constexpr const char* kRecoveryPrompt = "RecoveryPrompt";
    // Nothing writes it; the desktop reset deletes it with the seven above.
    static constexpr const char* kAccountKind = "AccountKind";
  };
  struct States {
    static constexpr const char* kSetupShow = "SetupShow";
    static constexpr const char* kLocked = "Locked";
    static constexpr const char* kUnlocked = "Unlocked";
    static constexpr const char* kPasswordRequested = "PasswordRequested";
    static constexpr const char* kPasswordAccepted = "PasswordAccepted";
    static constexpr const char* kPrompt = "Prompt";
    static constexpr const char* kDesktopShown = "DesktopShown";
    static constexpr const char* kDesktopHidden = "DesktopHidden";
  };
  static constexpr const char* kAvatarIconChild = "Icon";
  static constexpr const char* kHideLockScreenLater = "HideLockScreenLater";

  engine::Ref<StartupScreen> startupScreen;
  engine::Ref<engine::Animator> setupAnimator;
  engine::Ref<engine::Animator> lockAnimator;
  engine::Ref<engine::Animator> desktopAnimator;
  engine::Ref<engine::InputField> passwordInput;
  engine::Ref<MaterialFader> fader;
  engine::Ref<AvatarLibrary> avatarLibrary;
  engine::Ref<engine::GameObject> avatarButtonPrefab;
  engine::Ref<engine::Transform> avatarButtonParent;
  int minNameLength = 1;
  int maxNameLength = 14;
  int minPasswordLength = 4;
  int maxPasswordLength = 16;
  engine::UnityEvent<> onUnlock;
  engine::UnityEvent<> onLock;
  engine::UnityEvent<> onWrongPassword;
  std::string presetFirstName = "User";
  std::string presetLastName;
  // Game content, not a player's secret: kept as set in scene data.
  std::string presetPassword = "1234";
  std::string presetRecoveryPrompt = "Your code";
  std::string presetRecoveryAnswer = kDefaultKeyPrefix;
  bool usePreset = false;
  bool saveAvatarIndex = true;
  bool deleteAllAtStart = false;
  int avatarIndex = 0;
  bool customKeyPrefix = false;
  std::string keyPrefix = kDefaultKeyPrefix;
  std::string firstName;
  std::string lastName;
  std::string password;  // stored form
  std::string recoveryPrompt;
  std::string recoveryAnswer;  // stored form
  engine::Ref<engine::Sprite> avatar;
  bool hasPassword = false;
  bool firstNameValid = false;
  bool lastNameValid = false;
  bool passwordLengthValid = false;
  bool passwordsMatch = false;
  int setupComplete = 0;
  bool lockScreenDismissed = false;
  std::vector<engine::Ref<ProfileField>> profileFields;

  // Without customKeyPrefix every start uses the default prefix, whatever the scene set.
  void Start() override;
  void LoadProfile();
  void BuildAvatarButtons();

  void SetFirstName(const std::string& text);
  void SetFirstNameFromInput(const engine::Ref<engine::InputField>& field);
  void SetLastName(const std::string& text);
  void SetLastNameFromInput(const engine::Ref<engine::InputField>& field);
  void SetPassword(const std::string& text);
  void SetPasswordFromInput(const engine::Ref<engine::InputField>& field);
  void SetRecoveryPrompt(const std::string& text);
  void SetRecoveryPromptFromInput(const engine::Ref<engine::InputField>& field);
  void SetRecoveryAnswer(const std::string& text);
  void SetRecoveryAnswerFromInput(const engine::Ref<engine::InputField>& field);
  void SetAvatar(int index);
  void FinishSetup();
  void CollectProfileFields();
  void RefreshProfileFields();
  void ShowStartupScreen();

  void Lock();
  void Wake();
  void ShowLockScreenState();
  // Empties the password field afterwards, so the typed text is not kept.
  void CheckPassword();
  void ShowPasswordPrompt();

  std::string Key(const char* text) const { return keyPrefix + text; }

  static void Declare(engine::Declaration<UserAccountSetup>& d);

 private:
  // The library entry's sprite; an index outside the library falls back to 0 (stored
  // again when `store`).
  void ResolveAvatar(bool store);
  // A plain value from an earlier version is replaced by its stored form at once.
  void ConvertPlain(std::string& value, const char* key);
  static const std::string& PresetStoredForm(const std::string& preset);
  void OnAvatarClicked(const engine::Ref<engine::GameObject>& button);
  engine::IEnumerator HideLockScreenLater();
};

}  // namespace game
