/*
 * Puts account data on screen and lets the user replace the password after answering a recovery
 * prompt. A ProfileField copies one value, chosen by kind, from the UserAccountSetup into the text
 * or image on its own object when Refresh runs. PasswordResetForm loads the prompt and the
 * expected answer in Start; Submit checks the input against them before it writes the hashed
 * password to the account and to PlayerPrefs. Both classes look for an account in the scene when
 * none is set.
 */
#include "game/desktop/shell/profile_field.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"
#include "game/desktop/shell/animated_panel_toggle.h"
#include "game/desktop/shell/secret_hash.h"
#include "game/desktop/shell/user_account_setup.h"

using namespace engine;

namespace game {

void AvatarRecord::Declare(Declaration<AvatarRecord>& d) {
  d.Field("name", &AvatarRecord::name).Field("sprite", &AvatarRecord::sprite);
}

void AvatarLibrary::Declare(Declaration<AvatarLibrary>& d) { d.Field("avatars", &AvatarLibrary::avatars); }

ENGINE_REGISTER(AvatarLibrary)

// ---- ProfileField

void ProfileField::Declare(Declaration<ProfileField>& d) {
  d.Field("userAccount", &ProfileField::userAccount)
      .Field("kind", &ProfileField::kind)
      .Field("refreshOnStart", &ProfileField::refreshOnStart)
      .Field("text", &ProfileField::text)
      .Field("image", &ProfileField::image)
      .Method("Refresh", &ProfileField::Refresh);
}

ENGINE_REGISTER(ProfileField)

// Once, at creation.
void ProfileField::Awake() {
  if (userAccount) userAccount->profileFields.push_back(Ref<ProfileField>(this));
}

void ProfileField::Start() {
  if (!userAccount) userAccount = FindObjectOfType<UserAccountSetup>();
  if (refreshOnStart) Refresh();
}

// The component is looked up again on each call and kept in text or image; if it is missing,
// nothing is shown. A kind outside 0 to 4 matches no case and leaves the object as it is.
void ProfileField::Refresh() {
  if (!userAccount) return;
  const UserAccountSetup& p = *userAccount;
  const auto show = [this](const std::string& value) {
    text = GetComponent<Text>();
    if (text) text->set_text(value);
  };
  switch (static_cast<ProfileFieldKind>(kind)) {
    case ProfileFieldKind::FullName: return show(p.firstName + kNameSeparator + p.lastName);
    case ProfileFieldKind::FirstName: return show(p.firstName);
    case ProfileFieldKind::LastName: return show(p.lastName);
    case ProfileFieldKind::Password: return show(kPasswordMask);
    case ProfileFieldKind::Avatar:
      image = GetComponent<Image>();
      if (image) image->set_sprite(p.avatar);
      return;
  }
}

// ---- PasswordResetForm

void PasswordResetForm::Declare(Declaration<PasswordResetForm>& d) {
  // expectedAnswer is left out, so it is not scene data; Start fills it.
  d.Field("userAccount", &PasswordResetForm::userAccount)
      .Field("promptLabel", &PasswordResetForm::promptLabel)
      .Field("answerInput", &PasswordResetForm::answerInput)
      .Field("newPasswordInput", &PasswordResetForm::newPasswordInput)
      .Field("confirmInput", &PasswordResetForm::confirmInput)
      .Field("errorAnimator", &PasswordResetForm::errorAnimator)
      .Field("panelToggle", &PasswordResetForm::panelToggle)
      .Method("Submit", &PasswordResetForm::Submit);
}

ENGINE_REGISTER(PasswordResetForm)

void PasswordResetForm::Start() {
  if (!userAccount) userAccount = FindObjectOfType<UserAccountSetup>();
  if (!userAccount) return;
  const UserAccountSetup& p = *userAccount;
  const std::string prompt = PlayerPrefs::GetString(p.Key(UserAccountSetup::Keys::kRecoveryPrompt));
  std::string shown;
  // Prompt and answer come as a pair from one source, so a stored prompt is not checked against
  // the preset answer. An empty stored prompt selects the preset pair.
  if (!p.usePreset && !prompt.empty()) {
    shown = prompt;
    expectedAnswer = PlayerPrefs::GetString(p.Key(UserAccountSetup::Keys::kRecoveryAnswer));
  } else {
    shown = p.presetRecoveryPrompt;
    expectedAnswer = p.presetRecoveryAnswer;
  }
  if (promptLabel) promptLabel->set_text(shown);
}

// Both length limits are inclusive: with limits of 4 and 8, counts of 4 and 8 pass and 9 fails.
// The chain stops at the first failure, so Verify runs only once the length and the confirmation
// fit.
bool PasswordResetForm::Acceptable(const std::string& fresh) const {
  if (!userAccount) return false;
  const int n = static_cast<int>(InputField::CharacterCount(fresh));
  return userAccount->minPasswordLength <= n && n <= userAccount->maxPasswordLength &&
         fresh == confirmInput->text() && SecretHash::Verify(expectedAnswer, answerInput->text());
}

void PasswordResetForm::Submit() {
  std::string fresh = newPasswordInput->text();
  if (!Acceptable(fresh)) {
    SecretHash::Wipe(fresh);
    if (errorAnimator) errorAnimator->Play(kErrorState);
    return;
  }
  // Acceptable returns false without an account, so userAccount is set from here on.
  UserAccountSetup& p = *userAccount;
  // Hash has to come before Wipe, as it reads the plain text. The account and PlayerPrefs get the
  // same hash.
  p.password = SecretHash::Hash(fresh);
  SecretHash::Wipe(fresh);
  PlayerPrefs::SetString(p.Key(UserAccountSetup::Keys::kPassword), p.password);
  p.hasPassword = true;
  if (panelToggle) panelToggle->Hide();
  newPasswordInput->set_text("");
  confirmInput->set_text("");
  answerInput->set_text("");
}

}  // namespace game
