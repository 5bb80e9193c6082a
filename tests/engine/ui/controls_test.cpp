/*
 * Drives the interface controls without a canvas or a pointer: clicks are simulated straight on an
 * object, and typed text is fed to InputState, which the next world step delivers. Listeners
 * collect what the controls raise, so the tests compare lists of events as well as the final
 * state. The last test ties focus to selection: the Selectable class and the event system hold the
 * same choice, and an input field that loses it stops editing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"

using namespace engine;

namespace {

// Uses fresh pointer data for each click and hands it to the given object; no raycast takes part,
// so the tests need no rects or canvases.
void Click(const Ref<GameObject>& go) {
  PointerEventData data;
  SimulateClick(*go, data);
}

template <class T>
Ref<T> Make(const std::string& name) {
  return GameObject::Create(name)->AddComponent<T>();
}

TEST(Toggle, AClickFlipsItAndTheEventFiresOnlyOnAChange) {
  World world;
  auto toggle = Make<Toggle>("Toggle");
  std::vector<bool> seen;
  toggle->onValueChanged().AddListener(std::function<void(bool)>([&](bool v) { seen.push_back(v); }));
  EXPECT_TRUE(toggle->isOn());  // the engine's default
  Click(toggle->gameObject());
  toggle->set_isOn(false);  // no change, no event
  toggle->set_isOn(true);
  toggle->SetIsOnWithoutNotify(false);
  // The toggle starts on, so the click gives false; setting false again is silent, setting true is
  // reported, and the last setter changes the state without an event.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  // The toggle is off here, so a click that got through would turn it on and be seen.
  toggle->set_interactable(false);
  Click(toggle->gameObject());
  EXPECT_FALSE(toggle->isOn());
  toggle->set_interactable(true);
  toggle->set_enabled(false);
  Click(toggle->gameObject());
  EXPECT_FALSE(toggle->isOn());
}

TEST(Button, AClickOnAnActiveInteractableButtonRaisesOnClick) {
  World world;
  auto button = Make<Button>("Button");
  auto child = GameObject::Create("Label");
  child->transform()->SetParent(button->transform(), false);
  int clicks = 0;
  button->onClick().AddListener(std::function<void()>([&] { ++clicks; }));
  Click(child);  // bubbles up to the button
  button->set_interactable(false);
  Click(button->gameObject());
  button->set_interactable(true);
  button->gameObject()->SetActive(false);
  Click(button->gameObject());
  // The one count is the click on the child; those on the uninteractable and the inactive button
  // add none.
  EXPECT_EQ(clicks, 1);
}

TEST(Dropdown, ValueIsClampedAndChosenFromItsOpenList) {
  World world;
  auto dropdown = Make<Dropdown>("Mode");
  auto caption = Make<Text>("Caption");
  dropdown->AddOptions({"Easy", "Normal", "Hard"});
  dropdown->set_captionText(caption);
  std::vector<int> seen;
  dropdown->onValueChanged().AddListener(std::function<void(int)>([&](int v) { seen.push_back(v); }));

  dropdown->set_value(9);
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text(), "Hard");
  dropdown->set_value(2);  // unchanged: no event
  dropdown->set_value(9);  // clamped to the current value: no event either
  dropdown->set_value(-4);
  EXPECT_EQ(dropdown->value(), 0);

  Click(dropdown->gameObject());
  ASSERT_TRUE(dropdown->IsExpanded());
  // The open list is a child of the dropdown, and an item's name joins its index and its option
  // text.
  Ref<GameObject> item = GameObject::Find("Mode/Dropdown List/Item 1: Normal");
  ASSERT_TRUE(item);
  Click(item);
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(caption->text(), "Normal");
  EXPECT_FALSE(dropdown->IsExpanded());
  // Choosing an item closes the list at once, but the list's object is looked for after a step,
  // when it has left the scene.
  world.Step();
  EXPECT_FALSE(GameObject::Find("Mode/Dropdown List"));
  // 2 comes from the clamped 9, 0 from the clamped -4 and 1 from the click on the item.
  EXPECT_EQ(seen, (std::vector<int>{2, 0, 1}));
}

TEST(InputField, TypesWhileFocusedAndEndsTheEditOnEnterOrLosingTheSelection) {
  World world;
  auto field = Make<InputField>("Input");
  auto label = Make<Text>("Label");
  field->set_textComponent(label);
  field->set_characterLimit(5);
  std::vector<std::string> changes, ends;
  field->onValueChanged().AddListener(std::function<void(std::string)>([&](std::string s) { changes.push_back(s); }));
  field->onEndEdit().AddListener(std::function<void(std::string)>([&](std::string s) { ends.push_back(s); }));

  InputState::TypeText("ignored");  // not focused yet
  world.Step();
  EXPECT_EQ(field->text(), "");

  Click(field->gameObject());
  EXPECT_TRUE(field->isFocused());
  InputState::TypeText("ab\xc3\xa9x\bcdef");  // backspace, then over the limit
  world.Step();
  // The literal is split because c and d are hex digits and would be read as part of the escape.
  EXPECT_EQ(field->text(), "ab\xc3\xa9" "cd");
  EXPECT_EQ(label->text(), field->text());
  // The seven are a, b, the accented e, x, the backspace, c and d; with five characters reached,
  // the last e and f are refused.
  EXPECT_EQ(changes.size(), 7u);  // a character at a time; the refused ones change nothing

  InputState::TypeText("\n");
  world.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"ab\xc3\xa9" "cd"}));

  auto button = Make<Button>("Other");
  Click(field->gameObject());
  Click(button->gameObject());  // the button takes the selection: the edit ends
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.size(), 2u);
}

// Password content shows one asterisk per character (not per byte) and never the text;
// switching back shows the text at the next refresh; a selection raises onSelect.
TEST(InputField, PasswordContentMasksTheLabelAndSelectionIsReported) {
  World world;
  auto system = Make<EventSystem>("EventSystem");
  auto field = Make<InputField>("Input");
  auto label = Make<Text>("Label");
  field->set_textComponent(label);
  std::vector<std::string> selected;
  field->onSelect().AddListener(std::function<void(std::string)>([&](std::string s) { selected.push_back(s); }));
  field->set_contentType(InputField::ContentType::Password);
  field->set_text("p\xc3\xa9w");
  EXPECT_EQ(label->text(), "***");
  EXPECT_EQ(field->text(), "p\xc3\xa9w");

  field->set_contentType(InputField::ContentType::Standard);
  EXPECT_EQ(label->text(), "***");  // until refreshed
  field->ForceLabelUpdate();
  EXPECT_EQ(label->text(), "p\xc3\xa9w");

  Click(field->gameObject());
  EXPECT_EQ(selected, std::vector<std::string>{"p\xc3\xa9w"});
}

TEST(Selection, SelectablesAndTheEventSystemKeepOneSelection) {
  World world;
  auto system = Make<EventSystem>("EventSystem");
  auto field = Make<InputField>("Input");
  field->set_textComponent(Make<Text>("Label"));
  auto button = Make<Button>("Other");

  Click(field->gameObject());  // a selectable selecting itself
  EXPECT_EQ(system->currentSelectedGameObject(), field->gameObject());
  EXPECT_TRUE(field->isFocused());

  // Selection passes both ways: a choice made through the event system shows in
  // Selectable::currentSelected and takes the focus from the field.
  system->SetSelectedGameObject(button->gameObject());  // the event system choosing
  EXPECT_EQ(Selectable::currentSelected(), Ref<Selectable>(button.get()));
  EXPECT_FALSE(field->isFocused());

  system->SetSelectedGameObject(field->gameObject());
  EXPECT_TRUE(field->isFocused());
  Selectable::ClearSelection();
  EXPECT_FALSE(system->currentSelectedGameObject());

  Click(button->gameObject());
  // Passing null clears the selection on the Selectable side too, the mirror of ClearSelection
  // above.
  system->SetSelectedGameObject(nullptr);
  EXPECT_FALSE(Selectable::currentSelected());
}

}  // namespace
