/*
 * Runs a paged setup form: moves between pages play animator states, and Validate decides whether
 * the current page's continue button can be used. Next, Previous and GoTo pair Leave on the old
 * step with Enter on the new one and keep currentStep in line; they do not look at the validation
 * result themselves. Validate picks its check from the current step, writes the results into the
 * account's flags and ends in Accept or Reject, which set the button and the message together.
 */
#include "game/desktop/shell/setup_step_wizard.h"

#include "engine/core/exceptions.h"
#include "engine/data/declare.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "game/desktop/kit/ui_state_names.h"
#include "game/desktop/shell/animator_state_toggles.h"

using namespace engine;

namespace game {

void SetupStep::Declare(Declaration<SetupStep>& d) {
  d.Field("name", &SetupStep::name)
      .Field("extraObject", &SetupStep::extraObject)
      .Field("page", &SetupStep::page)
      .Field("indicator", &SetupStep::indicator)
      .Field("check", &SetupStep::check);
}

void SetupStepWizard::Declare(Declaration<SetupStepWizard>& d) {
  d.Field("steps", &SetupStepWizard::steps)
      .Field("account", &SetupStepWizard::account)
      .Field("firstNameField", &SetupStepWizard::firstNameField)
      .Field("lastNameField", &SetupStepWizard::lastNameField)
      .Field("passwordField", &SetupStepWizard::passwordField)
      .Field("confirmField", &SetupStepWizard::confirmField)
      .Field("namesContinueButton", &SetupStepWizard::namesContinueButton)
      .Field("passwordContinueButton", &SetupStepWizard::passwordContinueButton)
      .Field("messageAnimator", &SetupStepWizard::messageAnimator)
      .Field("messageText", &SetupStepWizard::messageText)
      .Field("currentStep", &SetupStepWizard::currentStep)
      .Field("animateIndicators", &SetupStepWizard::animateIndicators)
      .Field("firstNameMessage", &SetupStepWizard::firstNameMessage)
      .Field("lastNameMessage", &SetupStepWizard::lastNameMessage)
      .Field("passwordLengthMessage", &SetupStepWizard::passwordLengthMessage)
      .Field("passwordMismatchMessage", &SetupStepWizard::passwordMismatchMessage)
      .Field("pageShownState", &SetupStepWizard::pageShownState)
      .Field("pageHiddenState", &SetupStepWizard::pageHiddenState)
      .Field("indicatorSelectedState", &SetupStepWizard::indicatorSelectedState)
      .Field("indicatorUnselectedState", &SetupStepWizard::indicatorUnselectedState)
      .Field("extraState", &SetupStepWizard::extraState)
      .Method("ShowCurrent", &SetupStepWizard::ShowCurrent)
      .Method("Next", &SetupStepWizard::Next)
      .Method("Previous", &SetupStepWizard::Previous)
      .Method("GoTo", &SetupStepWizard::GoTo)
      .Method("FinishExtra", &SetupStepWizard::FinishExtra)
      .Method("Validate", &SetupStepWizard::Validate);
}

ENGINE_REGISTER(SetupStepWizard)

void SetupStepWizard::PlayOn(const Ref<GameObject>& target, const std::string& state) {
  if (!target) return;
  if (Ref<Animator> animator = target->GetComponent<Animator>()) animator->Play(state);
}

// Plays the shown states without leaving another step. It does nothing while the page's parent is
// inactive, and it plays the indicator even when animateIndicators is off.
void SetupStepWizard::ShowCurrent() {
  SetupStep& step = Step(currentStep);
  Transform* parent = step.page->transform()->parentPtr();
  if (parent && !parent->gameObject()->activeSelf()) return;
  PlayOn(step.page, pageShownState);
  PlayOn(step.indicator, indicatorSelectedState);
}

// Only Next passes true for withExtra, so the extra animation goes with a single step forwards,
// not with a step back or a jump.
void SetupStepWizard::Leave(int index, bool withExtra) {
  SetupStep& step = Step(index);
  PlayOn(step.page, pageHiddenState);
  if (withExtra) PlayOn(step.extraObject, extraState);
  if (animateIndicators) PlayOn(step.indicator, indicatorUnselectedState);
}

void SetupStepWizard::Enter(int index) {
  SetupStep& step = Step(index);
  PlayOn(step.page, pageShownState);
  if (animateIndicators) PlayOn(step.indicator, indicatorSelectedState);
}

void SetupStepWizard::Next() {
  // The cast comes before the subtraction so that an empty list gives -2 rather than a huge
  // unsigned value. With three steps, step 1 moves on to 2, and step 2 stays.
  if (currentStep > static_cast<int>(steps.size()) - 2) return;
  Leave(currentStep, true);
  currentStep += 1;
  Enter(currentStep);
}

void SetupStepWizard::Previous() {
  if (currentStep <= 0) return;
  Leave(currentStep, false);
  currentStep -= 1;
  Enter(currentStep);
}

void SetupStepWizard::GoTo(int index) {
  // Without this the same page would be hidden and shown again in one call.
  if (index == currentStep) return;
  Step(index);  // an index outside the steps changes nothing
  Leave(currentStep, false);
  Enter(index);
  currentStep = index;
}

// On the last step Next returns before Leave can play the extra animation, so this plays it;
// currentStep is neither read nor changed.
void SetupStepWizard::FinishExtra() {
  if (steps.empty()) return;
  PlayOn(steps.back().extraObject, extraState);
}

namespace {

// Both limits are inclusive. Widening to a signed type keeps a negative limit from turning into a
// huge unsigned one in the comparison.
bool Within(size_t length, int min, int max) {
  const long long n = static_cast<long long>(length);
  return min <= n && n <= max;
}

}  // namespace

void SetupStepWizard::Validate() {
  if (!account) return;
  UserAccountSetup& a = *account;
  switch (Step(currentStep).check) {
    case SetupStepCheck::Names: {
      const auto fits = [&a](const Ref<InputField>& f) {
        return Within(InputField::CharacterCount(f->text()), a.minNameLength, a.maxNameLength);
      };
      CheckInTurn(fits(firstNameField), a.firstNameValid, firstNameMessage, [&] { return fits(lastNameField); },
                  a.lastNameValid, lastNameMessage, namesContinueButton);
      break;
    }
    case SetupStepCheck::Password: {
      const size_t n = InputField::CharacterCount(passwordField->text());
      // An empty password passes the length check, but the confirmation must then be empty too: no
      // password with "abc" as its confirmation is a mismatch.
      CheckInTurn(n == 0 || Within(n, a.minPasswordLength, a.maxPasswordLength), a.passwordLengthValid,
                  passwordLengthMessage, [this] { return passwordField->text() == confirmField->text(); },
                  a.passwordsMatch, passwordMismatchMessage, passwordContinueButton);
      break;
    }
    default: break;
  }
}

// The second check runs only once the first passes; the first failure names the message.
void SetupStepWizard::CheckInTurn(bool first, bool& firstFlag, const std::string& firstMessage,
                                  const std::function<bool()>& second, bool& secondFlag,
                                  const std::string& secondMessage, const Ref<Selectable>& button) {
  // The flags are references into the account. When the first check fails, secondFlag keeps the
  // value it had before the call.
  firstFlag = first;
  if (!first) return Reject(button, firstMessage);
  secondFlag = second();
  if (secondFlag) Accept(button);
  else Reject(button, secondMessage);
}

void SetupStepWizard::Accept(const Ref<Selectable>& button) {
  button->set_interactable(true);
  // The state is tested first so that repeated checks with the same outcome do not play it again.
  // The old message text is left in place.
  if (!InAnimatorState(*messageAnimator, UiStateNames::kIdle)) messageAnimator->Play(UiStateNames::kIdle);
}

void SetupStepWizard::Reject(const Ref<Selectable>& button, const std::string& message) {
  button->set_interactable(false);
  messageText->set_text(message);
  // The text is set before this so that the rebuild measures the new message at once; a parent
  // that is not a RectTransform is skipped.
  if (RectTransform* parent = AsRect(messageText->transform()->parentPtr()))
    LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  if (!InAnimatorState(*messageAnimator, UiStateNames::kActive)) messageAnimator->Play(UiStateNames::kActive);
}

}  // namespace game
