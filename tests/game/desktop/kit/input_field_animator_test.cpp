/*
 * Checks how a text field's animator follows selection, typing, emptying and submitting, and how a
 * password field switches between masked and readable text. Field puts the input field, its
 * animator and InputFieldAnimator on one object and counts submissions. The checks of the look
 * first park the animator in a state the component does not use, then act and step, because a
 * played state shows on the next frame. Leaving the parked state therefore proves that the
 * component reacted.
 */
#include "game/desktop/kit/input_field_animator.h"

#include <gtest/gtest.h>

#include <functional>

#include "../desktop_fixture.h"
#include "engine/input/input_state.h"
#include "engine/input/key_code.h"
#include "engine/ui/event_system.h"

namespace desktoptest {
namespace {

const char* kElsewhere = "Elsewhere";

// A field with its animator and look component on one object, beside an event system.
struct Field {
  explicit Field(World& w, const char* name = "Field") : world(w) {
    // A second Field in the same world shares the existing event system, so both are judged by one
    // selection.
    if (!EventSystem::current()) events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    else events = EventSystem::current();
    go = GameObject::Create(name);
    field = go->AddComponent<InputField>();
    animator = AddAnimator(*go, {kElsewhere, UiStateNames::kIdle, UiStateNames::kActive});
    look = go->AddComponent<InputFieldAnimator>();
    look->onSubmit.AddListener(std::function<void()>([this] { ++submitted; }));
  }
  void Park() {
    // The component switches its animator off after a while, so it is switched on again before the
    // state is played.
    animator->set_enabled(true);
    animator->Play(kElsewhere);
    world.Step();
  }
  World& world;
  Ref<EventSystem> events;
  Ref<GameObject> go;
  Ref<InputField> field;
  Ref<Animator> animator;
  Ref<InputFieldAnimator> look;
  int submitted = 0;
};

TEST(InputFieldAnimator, SelectingShowsFocusAndLeavingShowsEmptyOnlyWhenEmpty) {
  World world;
  Field f(world);
  f.world.Step();
  ASSERT_EQ(f.look->inputField.get(), f.field.get());  // taken from its own object
  f.Park();
  f.events->SetSelectedGameObject(f.go);
  f.world.Step();
  EXPECT_TRUE(InState(f.animator, UiStateNames::kActive));

  struct Case {
    const char* text;
    const char* after;
  };
  for (const Case& c : {Case{"", UiStateNames::kIdle}, Case{"abc", kElsewhere}}) {
    SCOPED_TRACE(c.text);
    // Set without notifying, since a text change by itself moves the animator, as the end of this
    // test shows. Here ShowUnfocused alone should decide: empty text goes to idle, while "abc"
    // leaves the parked state.
    f.field->SetTextWithoutNotify(c.text);
    f.Park();
    f.look->ShowUnfocused();
    f.world.Step();
    EXPECT_TRUE(InState(f.animator, c.after));
  }
  // Typing shows the focused look; emptying the field the empty one.
  f.Park();
  f.field->set_text("x");
  f.world.Step();
  EXPECT_TRUE(InState(f.animator, UiStateNames::kActive));
  f.field->set_text("");
  f.world.Step();
  EXPECT_TRUE(InState(f.animator, UiStateNames::kIdle));
}

TEST(InputFieldAnimator, TheAnimatorGoesOffASecondAfterTheLastFocusedLook) {
  World world;
  Field f(world);
  Field other(world, "Other");  // a second field's pending disable is its own
  f.world.Step();
  other.look->ShowUnfocused();
  f.look->ShowUnfocused();
  f.world.Step(30);
  f.look->ShowFocused();  // cancels this field's pending disable only
  f.world.Step(40);
  // 70 frames have passed since both ShowUnfocused calls, enough for the other field's disable.
  // This field has had 40 since ShowFocused, which restarted its wait, and goes off within the
  // next 25.
  EXPECT_TRUE(f.animator->enabled());
  EXPECT_FALSE(other.animator->enabled());
  f.world.Step(25);
  EXPECT_FALSE(f.animator->enabled());
}

TEST(InputFieldAnimator, ReturnSubmitsASelectedFilledFieldOnce) {
  struct Case {
    const char* name;
    bool submitOnEnter, selected;
    const char* text;
    int submits;
  };
  const Case cases[] = {
      {"selected and filled", true, true, "hello", 1},
      {"another object selected", true, false, "hello", 0},
      {"empty", true, true, "", 0},
      {"submitting off", false, true, "hello", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Field f(world);
    f.look->submitOnEnter = c.submitOnEnter;
    Ref<GameObject> elsewhere = GameObject::Create("Button");
    f.world.Step();
    f.field->SetTextWithoutNotify(c.text);
    f.events->SetSelectedGameObject(c.selected ? f.go : elsewhere);
    f.world.Step();
    // Selecting the field showed the focused look, so it is parked again; the idle look checked
    // below then comes from the submit emptying the field.
    f.Park();
    InputState::SetKey(KeyCode::Return, true);
    f.world.Step();
    InputState::SetKey(KeyCode::Return, false);
    // Three more frames give a repeated submit time to show up in the count, which must stay at 1.
    f.world.Step(3);
    EXPECT_EQ(f.submitted, c.submits);
    EXPECT_EQ(f.field->text(), c.submits ? "" : c.text);
    if (c.submits) {
      EXPECT_TRUE(InState(f.animator, UiStateNames::kIdle));  // emptied: the empty look
    }
  }
}

TEST(PasswordVisibilityToggle, MasksAtStartAndTogglesOnlyStandardAndPasswordFields) {
  struct Case {
    const char* name;
    InputField::ContentType start;
    // The type after the first Toggle; a standard field is already masked by then, so it comes
    // back as Standard.
    InputField::ContentType afterToggle;
    bool maskedIconAfter;
  };
  const auto kNumber = static_cast<InputField::ContentType>(2);
  const Case cases[] = {
      {"standard is masked at start, then shown", InputField::ContentType::Standard, InputField::ContentType::Standard,
       false},
      {"another content type is left alone", kNumber, kNumber, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Ref<GameObject> go = GameObject::Create("Password");
    Ref<InputField> field = go->AddComponent<InputField>();
    field->set_contentType(c.start);
    field->SetTextWithoutNotify("1234");
    Ref<GameObject> masked = GameObject::Create("Masked"), plain = GameObject::Create("Plain");
    // Starts hidden, so its appearance after the first frame shows that masking at start switched
    // the icon. With another content type both icons keep this initial state, plain visible and
    // masked hidden.
    masked->SetActive(false);
    Ref<PasswordVisibilityToggle> toggle = go->AddComponent<PasswordVisibilityToggle>();
    toggle->inputField = field;
    toggle->maskedIcon = masked;
    toggle->plainIcon = plain;
    world.Step();
    const bool standard = c.start == InputField::ContentType::Standard;
    EXPECT_EQ(field->contentType(), standard ? InputField::ContentType::Password : c.start);
    EXPECT_EQ(masked->activeSelf(), standard);
    if (standard) {
      EXPECT_EQ(field->shownText(), "****");
    }
    toggle->Toggle();
    EXPECT_EQ(field->contentType(), c.afterToggle);
    EXPECT_EQ(masked->activeSelf(), c.maskedIconAfter);
    EXPECT_EQ(plain->activeSelf(), !c.maskedIconAfter);
    if (standard) {
      EXPECT_EQ(field->shownText(), "1234");
    }
    toggle->Toggle();
    EXPECT_EQ(field->contentType(), standard ? InputField::ContentType::Password : c.start);
  }
}

}  // namespace
}  // namespace desktoptest
