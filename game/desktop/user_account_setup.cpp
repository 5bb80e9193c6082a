/*
 * Settles the key prefix when the profile starts and declares the profile's fields by name.
 * WallpaperChooser and WidgetList copy keyPrefix during their own setup, so a later change here
 * does not reach them by itself.
 */
#include "game/desktop/user_account_setup.h"

#include "engine/data/declare.h"

namespace game {

void UserAccountSetup::Start() {
  // A scene value of "Profile1_" survives only with customKeyPrefix set; otherwise it becomes
  // "Profile0_", and the wallpaper choice, for example, is kept under "Profile0_Wallpaper".
  if (!customKeyPrefix) keyPrefix = kDefaultKeyPrefix;
}

// The fields follow the order of the members in the class, so a new one belongs at the same place
// in both. Each string is separate from its member, so renaming the member alone leaves the
// declared name unchanged.
void UserAccountSetup::Declare(engine::Declaration<UserAccountSetup>& d) {
  d.Field("setupAnimator", &UserAccountSetup::setupAnimator)
      .Field("lockAnimator", &UserAccountSetup::lockAnimator)
      .Field("desktopAnimator", &UserAccountSetup::desktopAnimator)
      .Field("passwordInput", &UserAccountSetup::passwordInput)
      .Field("fader", &UserAccountSetup::fader)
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
      .Field("keyPrefix", &UserAccountSetup::keyPrefix);
}

ENGINE_REGISTER(UserAccountSetup)

}  // namespace game
