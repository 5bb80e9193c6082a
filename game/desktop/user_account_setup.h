#pragma once
// The in-game computer's user profile. So far only what other parts read is here: the
// profile key prefix that saved-preference keys start with, and the profile's settings
// in their declared order; the profile screens come with the desktop's profile work.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/core/transform.h"
#include "engine/ui/input_field.h"
#include "game/desktop/material_fader.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class UserAccountSetup : public engine::MonoBehaviour {
  ENGINE_OBJECT(UserAccountSetup, engine::MonoBehaviour)

 public:
  // Shared by every component that keeps a prefix of its own before it copies keyPrefix.
  static constexpr const char* kDefaultKeyPrefix = "Profile0_";

  engine::Ref<engine::Animator> setupAnimator;
  engine::Ref<engine::Animator> lockAnimator;
  engine::Ref<engine::Animator> desktopAnimator;
  engine::Ref<engine::InputField> passwordInput;
  engine::Ref<MaterialFader> fader;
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
  std::string presetPassword = "1234";
  std::string presetRecoveryPrompt = "Your code";
  std::string presetRecoveryAnswer = kDefaultKeyPrefix;
  bool usePreset = false;
  bool saveAvatarIndex = true;
  bool deleteAllAtStart = false;
  int avatarIndex = 0;
  bool customKeyPrefix = false;
  std::string keyPrefix = kDefaultKeyPrefix;

  // Without customKeyPrefix every start uses the default prefix, whatever the scene set.
  void Start() override;

  static void Declare(engine::Declaration<UserAccountSetup>& d);
};

}  // namespace game
