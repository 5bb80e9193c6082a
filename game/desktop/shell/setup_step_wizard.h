#pragma once
// The first-run profile setup screen's steps: moving between numbered pages with page,
// indicator and extra animations, and checking the names and the password of the current
// step against the profile's limits, which enables that step's continue button or shows
// a message.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/user_account_setup.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

enum class SetupStepCheck { None = 0, Names = 1, Password = 2 };

struct SetupStep {
  static constexpr const char* kDefaultName = "Step";

  std::string name = kDefaultName;
  engine::Ref<engine::GameObject> extraObject;
  engine::Ref<engine::GameObject> page;
  engine::Ref<engine::GameObject> indicator;
  SetupStepCheck check = SetupStepCheck::None;

  static void Declare(engine::Declaration<SetupStep>& d);
};

class SetupStepWizard : public engine::MonoBehaviour {
  ENGINE_OBJECT(SetupStepWizard, engine::MonoBehaviour)

 public:
  // Shown and selected share one text, hidden and unselected another; the reset plays
  // kShownState on step 0's page and indicator.
  static constexpr const char* kShownState = "StepShown";
  static constexpr const char* kHiddenState = "StepHidden";
  static constexpr const char* kExtraState = "StepExtra";

  std::vector<SetupStep> steps;
  engine::Ref<UserAccountSetup> account;
  engine::Ref<engine::InputField> firstNameField;
  engine::Ref<engine::InputField> lastNameField;
  engine::Ref<engine::InputField> passwordField;
  engine::Ref<engine::InputField> confirmField;
  engine::Ref<engine::Selectable> namesContinueButton;
  engine::Ref<engine::Selectable> passwordContinueButton;
  engine::Ref<engine::Animator> messageAnimator;
  engine::Ref<engine::Text> messageText;
  int currentStep = 0;
  bool animateIndicators = true;
  std::string firstNameMessage;
  std::string lastNameMessage;
  std::string passwordLengthMessage;
  std::string passwordMismatchMessage;
  std::string pageShownState = kShownState;
  std::string pageHiddenState = kHiddenState;
  std::string indicatorSelectedState = kShownState;
  std::string indicatorUnselectedState = kHiddenState;
  std::string extraState = kExtraState;

  void ShowCurrent();
  void Next();
  void Previous();
  void GoTo(int index);
  void FinishExtra();
  void Validate();

  // Plays `state` on the animator of `target`; an empty target or one without an
  // animator plays nothing.
  static void PlayOn(const engine::Ref<engine::GameObject>& target, const std::string& state);

  static void Declare(engine::Declaration<SetupStepWizard>& d);

 private:
  SetupStep& Step(int index) { return engine::At(steps, index); }
  void CheckInTurn(bool first, bool& firstFlag, const std::string& firstMessage, const std::function<bool()>& second,
                   bool& secondFlag, const std::string& secondMessage, const engine::Ref<engine::Selectable>& button);
  void Accept(const engine::Ref<engine::Selectable>& button);
  void Reject(const engine::Ref<engine::Selectable>& button, const std::string& message);
  void Leave(int index, bool withExtra);
  void Enter(int index);
};

}  // namespace game
