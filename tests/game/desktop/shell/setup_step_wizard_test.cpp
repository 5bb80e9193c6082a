/*
 * Exercises a three-step setup wizard without a full desktop scene. Each test sets the current
 * step and field texts, validates or navigates, then advances the world so the animators reflect
 * the outcome. The wizard takes its limits from the account and writes the name flags back to it,
 * while buttons, message text and animator states show what it decided.
 */
#include <gtest/gtest.h>

#include <string>

#include "../desktop_fixture.h"
#include "engine/ui/input_field.h"
#include "game/desktop/kit/ui_state_names.h"
#include "game/desktop/shell/setup_step_wizard.h"

namespace desktoptest {
namespace {

// Three steps (welcome, names, password), each with a page, an indicator and an extra
// object, under a setup screen; the profile's limits are the defaults.
struct WizardScene {
  World world;
  Ref<UserAccountSetup> account;
  Ref<SetupStepWizard> wizard;
  Ref<GameObject> screen;
  Ref<Button> namesButton, passwordButton;

  WizardScene() {
    Ref<GameObject> profile = GameObject::Create("Profile");
    account = profile->AddComponent<UserAccountSetup>();
    account->set_enabled(false);  // only its limits and flags are used
    screen = GameObject::Create("Setup");
    wizard = screen->AddComponent<SetupStepWizard>();
    wizard->account = account;
    // One check per step, in step order: step 1 validates the names and step 2 the password, which
    // is why the tests set currentStep before validating.
    const SetupStepCheck checks[] = {SetupStepCheck::None, SetupStepCheck::Names, SetupStepCheck::Password};
    for (int i = 0; i < 3; ++i) {
      SetupStep step;
      step.page = Animated("Page" + std::to_string(i), {SetupStepWizard::kShownState, SetupStepWizard::kHiddenState});
      step.indicator = Animated("Dot" + std::to_string(i), {SetupStepWizard::kShownState, SetupStepWizard::kHiddenState});
      step.extraObject = Animated("Extra" + std::to_string(i), {"Idle", SetupStepWizard::kExtraState});
      step.check = checks[i];
      wizard->steps.push_back(step);
    }
    wizard->firstNameField = Field("First");
    wizard->lastNameField = Field("Last");
    wizard->passwordField = Field("Password");
    wizard->confirmField = Field("Confirm");
    namesButton = GameObject::Create("NamesNext")->AddComponent<Button>();
    passwordButton = GameObject::Create("PasswordNext")->AddComponent<Button>();
    wizard->namesContinueButton = namesButton;
    wizard->passwordContinueButton = passwordButton;
    Ref<RectTransform> box = uitest::MakeRect("MessageBox", nullptr, Vector2(0, 0), Vector2(300, 60));
    // The message box has its own pair of states, so whether a message is visible is read from the
    // animator and not from the text.
    wizard->messageAnimator = AddAnimator(*box->gameObject(), {UiStateNames::kIdle, UiStateNames::kActive});
    Ref<RectTransform> label = uitest::MakeRect("Message", box.get(), Vector2(0, 0), Vector2(300, 60));
    wizard->messageText = label->gameObject()->AddComponent<Text>();
    wizard->firstNameMessage = "First name: 1 to 14 letters";
    wizard->lastNameMessage = "Last name: 1 to 14 letters";
    wizard->passwordLengthMessage = "Password: 4 to 16 letters";
    wizard->passwordMismatchMessage = "The passwords differ";
    // One frame passes before a test starts, so the components have started by the time fields are
    // changed.
    world.Step();
  }
  // Parents the object to the setup screen, so screen must be created before the first call.
  Ref<GameObject> Animated(const std::string& name, const std::vector<std::string>& states) {
    Ref<GameObject> go = GameObject::Create(name);
    go->transform()->SetParent(screen->transform(), false);
    AddAnimator(*go, states);
    return go;
  }
  static Ref<InputField> Field(const std::string& name) { return GameObject::Create(name)->AddComponent<InputField>(); }
  bool Page(int i, const char* state) const {
    return InState(wizard->steps[static_cast<size_t>(i)].page->GetComponent<Animator>(), state);
  }
  bool Dot(int i, const char* state) const {
    return InState(wizard->steps[static_cast<size_t>(i)].indicator->GetComponent<Animator>(), state);
  }
  bool MessageShown() const { return InState(wizard->messageAnimator, UiStateNames::kActive); }
  // The step after Validate lets the animators take up the state that was requested; reading them
  // straight away could still show the old one.
  void Check() {
    wizard->Validate();
    world.Step();
  }
};

TEST(SetupStepWizard, NamesAreCheckedFirstNameFirstAgainstTheProfileLimits) {
  WizardScene s;
  s.wizard->currentStep = 1;
  // Set to true beforehand although the last name is empty, so the test can tell a flag left alone
  // from one evaluated to false.
  s.account->lastNameValid = true;
  s.wizard->firstNameField->set_text("Abcdefghijklmno");  // 15
  s.wizard->lastNameField->set_text("");
  s.Check();
  EXPECT_FALSE(s.namesButton->interactable());
  EXPECT_FALSE(s.account->firstNameValid);
  EXPECT_TRUE(s.account->lastNameValid);  // not evaluated
  EXPECT_EQ(s.wizard->messageText->text(), s.wizard->firstNameMessage);
  EXPECT_TRUE(s.MessageShown());

  // At exactly 14 characters the first name passes, so checking moves on and the empty last name
  // becomes the reported error.
  s.wizard->firstNameField->set_text("Abcdefghijklmn");  // 14
  s.Check();
  EXPECT_TRUE(s.account->firstNameValid);
  EXPECT_FALSE(s.account->lastNameValid);
  EXPECT_EQ(s.wizard->messageText->text(), s.wizard->lastNameMessage);

  s.wizard->lastNameField->set_text("Ölund");  // counted in characters, not bytes
  // "Ölund" is 5 characters but 6 bytes in UTF-8, so a limit of 5 accepts it only when characters
  // are counted. The first name is shortened to fit the new limit as well.
  s.account->maxNameLength = 5;
  s.wizard->firstNameField->set_text("Ann");
  s.Check();
  EXPECT_TRUE(s.namesButton->interactable());
  EXPECT_TRUE(s.account->lastNameValid);
  EXPECT_TRUE(InState(s.wizard->messageAnimator, UiStateNames::kIdle));
}

TEST(SetupStepWizard, PasswordLengthZeroOrInRangeThenTheConfirmationMustMatch) {
  struct Case {
    const char* password;
    const char* confirm;
    bool accepted;
    const char* message;  // empty when accepted
  };
  // Lengths 3, 4, 16 and 17 bracket the allowed range. An empty password is allowed but must still
  // match: "" with "x" reports a mismatch, not a length error. "abcd" with "abcD" shows that case
  // counts.
  const Case cases[] = {
      {"", "", true, ""},
      {"", "x", false, "The passwords differ"},
      {"abc", "abc", false, "Password: 4 to 16 letters"},
      {"abcd", "abcD", false, "The passwords differ"},
      {"abcd", "abcd", true, ""},
      {"abcdefghijklmnop", "abcdefghijklmnop", true, ""},
      {"abcdefghijklmnopq", "abcdefghijklmnopq", false, "Password: 4 to 16 letters"},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case keeps the message and button of one case from deciding the next.
    WizardScene s;
    s.wizard->currentStep = 2;
    s.wizard->passwordField->set_text(c.password);
    s.wizard->confirmField->set_text(c.confirm);
    s.Check();
    EXPECT_EQ(s.passwordButton->interactable(), c.accepted) << c.password << "/" << c.confirm;
    EXPECT_EQ(s.MessageShown(), !c.accepted) << c.password << "/" << c.confirm;
    EXPECT_EQ(s.wizard->messageText->text(), c.message) << c.password;
  }
}

TEST(SetupStepWizard, TheSameErrorTwiceDoesNotRestartTheMessageAndAStepWithoutACheckChangesNothing) {
  WizardScene s;
  s.wizard->currentStep = 2;
  // Two characters are below the minimum of 4, so the length message starts playing.
  s.wizard->passwordField->set_text("ab");
  s.Check();
  // Lets the message animation advance, so a restart would show as a drop in its normalized time.
  s.world.Step(5);
  const float before = s.wizard->messageAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime();
  ASSERT_GT(before, 0.0f);
  s.Check();
  // The same error leaves the running state alone, so the time keeps growing past the earlier
  // value.
  EXPECT_GT(s.wizard->messageAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime(), before);

  // Step 0 has no check. The password is now valid, yet the button keeps the disabled state from
  // the earlier failure because nothing is evaluated.
  s.wizard->currentStep = 0;
  s.wizard->passwordField->set_text("abcd");
  s.wizard->confirmField->set_text("abcd");
  s.Check();
  EXPECT_FALSE(s.passwordButton->interactable());
  // Without an account there are no limits to check against, so even the password step leaves the
  // button as it was.
  s.wizard->account = nullptr;
  s.wizard->currentStep = 2;
  s.Check();
  EXPECT_FALSE(s.passwordButton->interactable());
}

TEST(SetupStepWizard, NextPreviousAndGoToStopAtTheEndsAndAnimateBothSteps) {
  WizardScene s;
  s.wizard->Previous();  // at step 0: nothing
  s.world.Step();
  EXPECT_EQ(s.wizard->currentStep, 0);
  EXPECT_FALSE(s.Page(0, SetupStepWizard::kHiddenState));

  // Moving forward hides the page and dot of the step being left, plays its extra state and shows
  // the next pair.
  s.wizard->Next();
  s.world.Step();
  EXPECT_EQ(s.wizard->currentStep, 1);
  EXPECT_TRUE(s.Page(0, SetupStepWizard::kHiddenState));
  EXPECT_TRUE(s.Dot(0, SetupStepWizard::kHiddenState));
  EXPECT_TRUE(InState(s.wizard->steps[0].extraObject->GetComponent<Animator>(), SetupStepWizard::kExtraState));
  EXPECT_TRUE(s.Page(1, SetupStepWizard::kShownState));
  EXPECT_TRUE(s.Dot(1, SetupStepWizard::kShownState));

  // Jumping from step 1 to step 2 animates both pages as Next does, but step 1's extra object
  // stays out of its extra state.
  s.wizard->GoTo(2);
  s.wizard->Next();  // on the last step: nothing
  s.world.Step();
  EXPECT_EQ(s.wizard->currentStep, 2);
  EXPECT_TRUE(s.Page(1, SetupStepWizard::kHiddenState));
  EXPECT_TRUE(s.Page(2, SetupStepWizard::kShownState));
  // Going back plays no extra state.
  EXPECT_FALSE(InState(s.wizard->steps[1].extraObject->GetComponent<Animator>(), SetupStepWizard::kExtraState));

  // With this off, stepping back still animates the pages, while dot 2 keeps the shown state it
  // got on entering step 2.
  s.wizard->animateIndicators = false;
  s.wizard->Previous();
  s.world.Step();
  EXPECT_EQ(s.wizard->currentStep, 1);
  EXPECT_TRUE(s.Page(1, SetupStepWizard::kShownState));
  EXPECT_TRUE(s.Dot(2, SetupStepWizard::kShownState));  // indicators left alone
}

}  // namespace
}  // namespace desktoptest
