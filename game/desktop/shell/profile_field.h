#pragma once
// The profile shown on the desktop (names, masked password, avatar), the avatar pictures
// to choose from, and the password reset form answered with the recovery prompt.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/data/scriptable_object.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AnimatedPanelToggle;
class UserAccountSetup;

enum class ProfileFieldKind { FullName = 0, FirstName = 1, LastName = 2, Password = 3, Avatar = 4 };

struct AvatarRecord {
  static constexpr const char* kDefaultName = "Avatar";

  std::string name = kDefaultName;
  engine::Ref<engine::Sprite> sprite;

  static void Declare(engine::Declaration<AvatarRecord>& d);
};

class AvatarLibrary : public engine::ScriptableObject {
  ENGINE_OBJECT(AvatarLibrary, engine::ScriptableObject)

 public:
  std::vector<AvatarRecord> avatars;

  static void Declare(engine::Declaration<AvatarLibrary>& d);
};

class ProfileField : public engine::MonoBehaviour {
  ENGINE_OBJECT(ProfileField, engine::MonoBehaviour)

 public:
  static constexpr const char* kNameSeparator = " ";
  // Fixed, so the mask tells nothing of the password's length.
  static constexpr const char* kPasswordMask = "********";

  engine::Ref<UserAccountSetup> userAccount;
  int kind = static_cast<int>(ProfileFieldKind::FullName);
  bool refreshOnStart = true;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> image;

  void Awake() override;
  void Start() override;
  void Refresh();

  static void Declare(engine::Declaration<ProfileField>& d);
};

class PasswordResetForm : public engine::MonoBehaviour {
  ENGINE_OBJECT(PasswordResetForm, engine::MonoBehaviour)

 public:
  static constexpr const char* kErrorState = "Error";

  engine::Ref<UserAccountSetup> userAccount;
  engine::Ref<engine::Text> promptLabel;
  engine::Ref<engine::InputField> answerInput;
  engine::Ref<engine::InputField> newPasswordInput;
  engine::Ref<engine::InputField> confirmInput;
  engine::Ref<engine::Animator> errorAnimator;
  engine::Ref<AnimatedPanelToggle> panelToggle;
  std::string expectedAnswer;  // a stored form, or the preset answer as set

  void Start() override;
  // Refused input plays the error state and keeps the fields; accepted input empties them.
  void Submit();

  static void Declare(engine::Declaration<PasswordResetForm>& d);

 private:
  bool Acceptable(const std::string& fresh) const;
};

}  // namespace game
