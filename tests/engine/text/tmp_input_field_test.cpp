#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/input/input_state.h"
#include "engine/input/key_code.h"
#include "engine/text/tmp_input_field.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/event_system.h"

using namespace engine;

namespace {

// Keeps every character whose code point is odd; the caret ends where it asks.
class OddOnly : public TMP_InputValidator {
  ENGINE_OBJECT(OddOnly, TMP_InputValidator)

 public:
  char32_t Validate(std::string& text, int& caret, char32_t ch) override {
    text += "!";  // an edit the field must drop when the result is null
    if (ch % 2 == 0) return 0;
    text.pop_back();
    text += static_cast<char>(ch);
    caret = wantedCaret;
    return ch;
  }
  int wantedCaret = 99;
};
ENGINE_REGISTER(OddOnly)

struct Field {
  Field() {
    field = GameObject::Create("Input")->AddComponent<TMP_InputField>();
    label = GameObject::Create("Label")->AddComponent<TextMeshProUGUI>();
    field->set_textComponent(label);
    field->onSubmit().AddListener(std::function<void(std::string)>([this](std::string s) { events.push_back("submit " + s); }));
    field->onEndEdit().AddListener(std::function<void(std::string)>([this](std::string s) { events.push_back("end " + s); }));
    field->ActivateInputField();
  }
  // Before the world: the world's end still ends the field's edit.
  std::vector<std::string> events;
  World world;
  Ref<TMP_InputField> field;
  Ref<TMP_Text> label;
};

// Every count is in code points: a port that counts bytes cuts "é" or "日" in half.
TEST(TMP_InputField, TypingBackspaceAndTheLimitCountCodePoints) {
  struct Case {
    const char* name;
    int limit;
    std::string typed;
    std::string text;
    int caret;
  } cases[] = {
      {"plain", 0, "abc", "abc", 3},
      {"two- and three-byte characters", 0, "a\xc3\xa9\xe6\x97\xa5", "a\xc3\xa9\xe6\x97\xa5", 3},
      {"backspace takes a whole character", 0, "a\xe6\x97\xa5\b", "a", 1},
      {"backspace on empty text", 0, "\b\b", "", 0},
      {"the limit in characters", 3, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9\xc3\xa9", 3},
      {"a four-byte character", 2, "\xf0\x9f\x98\x80xyz", "\xf0\x9f\x98\x80x", 2},
      {"a malformed byte reads as one replacement", 0, "a\xff", "a\xef\xbf\xbd", 2},
      {"control characters are dropped", 0, "a\tb\x7f", "ab", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Field f;
    f.field->set_characterLimit(c.limit);
    f.field->ProcessTyped(c.typed);
    EXPECT_EQ(f.field->text(), c.text);
    EXPECT_EQ(f.field->caretPosition(), c.caret);
    EXPECT_EQ(f.label->text(), c.text);
  }
}

TEST(TMP_InputField, InsertsAtTheCaretAndCutsASetTextByCharacters) {
  Field f;
  f.field->ProcessTyped("ac");
  f.field->set_caretPosition(1);
  f.field->ProcessTyped("\xc3\xa9");
  EXPECT_EQ(f.field->text(), "a\xc3\xa9" "c");
  EXPECT_EQ(f.field->caretPosition(), 2);
  f.field->set_caretPosition(50);
  EXPECT_EQ(f.field->caretPosition(), 3);

  f.field->set_characterLimit(2);
  EXPECT_EQ(f.field->text(), "a\xc3\xa9");
  f.field->set_text("\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5");
  EXPECT_EQ(f.field->text(), "\xe6\x97\xa5\xe6\x97\xa5");
  EXPECT_EQ(f.field->caretPosition(), 2);
}

// Enter ends the edit, then submits, so a submit listener can focus the field again;
// a typed line break and the Return key submit once between them.
TEST(TMP_InputField, EnterEndsTheEditThenSubmitsTheText) {
  Field f;
  f.field->onSubmit().AddListener(std::function<void(std::string)>([&](std::string) { f.field->ActivateInputField(); }));
  const int refreshes = f.field->keyboardRefreshCount();
  f.field->ProcessTyped("hi\n", true);
  EXPECT_EQ(f.events, (std::vector<std::string>{"end hi", "submit hi"}));
  EXPECT_TRUE(f.field->isFocused());
  EXPECT_EQ(f.field->keyboardRefreshCount(), refreshes + 1);

  f.events.clear();
  f.field->ProcessTyped("", true);
  EXPECT_EQ(f.events, (std::vector<std::string>{"end hi", "submit hi"}));

  // Through the frame's input: typing only counts while focused.
  f.field->DeactivateInputField();
  f.events.clear();
  InputState::TypeText("x");
  f.world.Step();
  EXPECT_EQ(f.field->text(), "hi");
  f.field->ActivateInputField();
  InputState::TypeText("!");
  InputState::SetKey(KeyCode::Return, true);
  f.world.Step();
  EXPECT_EQ(f.events, (std::vector<std::string>{"end hi!", "submit hi!"}));
}

// The validator edits a copy: its result decides whether the field takes it.
TEST(TMP_InputField, TheValidatorDecidesEachCharacter) {
  Field f;
  Ref<OddOnly> odd = ScriptableObject::CreateInstance<OddOnly>();
  f.field->set_inputValidator(odd);
  std::vector<std::string> changes;
  f.field->onValueChanged().AddListener(std::function<void(std::string)>([&](std::string s) { changes.push_back(s); }));
  f.field->ProcessTyped("abcd");
  EXPECT_EQ(f.field->text(), "ac");
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "ac"}));
  EXPECT_EQ(f.field->caretPosition(), 2);  // the asked 99, clamped to the text
  odd->wantedCaret = 1;
  f.field->ProcessTyped("e");
  EXPECT_EQ(f.field->caretPosition(), 1);
  f.field->set_inputValidator(nullptr);
}

}  // namespace
