#pragma once
// The text package's input field, modelled on the legacy one (engine/ui/input_field.h):
// a press selects it and a click focuses it; while focused it takes the frame's typed
// characters. Backspace deletes the character before the caret; Enter (a typed line
// break, or the Return or keypad Enter key) ends the edit, raising onEndEdit and then
// onSubmit with the text, so a submit listener may focus the field again.
//
// The text is UTF-8; the caret, the character limit and every other count are in code
// points, so no edit ever splits a character. A typed character goes to the validator
// when there is one: it edits a copy of the text and caret and returns the character,
// and the field takes that copy; a null result adds nothing. Without a validator the
// character is inserted at the caret.
//
// No keyboard is drawn headless: ActivateInputField records the on-screen keyboard's
// refresh (keyboardRefreshCount) as it focuses the field.
#include <string>

#include "engine/core/events.h"
#include "engine/data/scriptable_object.h"
#include "engine/ui/selectable.h"

namespace engine {

template <class C>
class Declaration;
class Graphic;
class TMP_Text;

// A data asset asked for each typed character.
class TMP_InputValidator : public ScriptableObject {
  ENGINE_OBJECT(TMP_InputValidator, ScriptableObject)

 public:
  // May edit `text` and `caret` (in code points); returns the character taken, or 0.
  virtual char32_t Validate(std::string& text, int& caret, char32_t ch) = 0;
};

class TMP_InputField : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(TMP_InputField, Selectable)

 public:
  // Code points of well-formed UTF-8; a malformed byte counts as one.
  static int CharacterCount(const std::string& s);
  // The first `n` code points of `s` (all of it when it has fewer).
  static std::string Prefix(const std::string& s, int n);

  const std::string& text() const { return m_Text; }
  // Cut to the character limit; the caret moves to the end. Raises onValueChanged when
  // the text changes.
  void set_text(const std::string& value) { SetText(value, true); }
  void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }
  // 0 means no limit.
  int characterLimit() const { return m_CharacterLimit; }
  void set_characterLimit(int v);
  int caretPosition() const { return m_CaretPosition; }
  // Clamped to the text.
  void set_caretPosition(int v);
  Ref<TMP_Text> textComponent() const { return m_TextComponent; }
  void set_textComponent(const Ref<TMP_Text>& t);
  Ref<Graphic> placeholder() const { return m_Placeholder; }
  void set_placeholder(const Ref<Graphic>& g);
  Ref<TMP_InputValidator> inputValidator() const { return m_InputValidator; }
  void set_inputValidator(const Ref<TMP_InputValidator>& v) { m_InputValidator = v; }

  UnityEvent<std::string>& onValueChanged() { return m_OnValueChanged; }
  UnityEvent<std::string>& onEndEdit() { return m_OnEndEdit; }
  UnityEvent<std::string>& onSubmit() { return m_OnSubmit; }
  UnityEvent<std::string>& onSelect() { return m_OnSelect; }

  bool isFocused() const { return m_Focused; }
  // Focuses the field (when active and interactable) and refreshes the keyboard.
  void ActivateInputField();
  void DeactivateInputField();
  int keyboardRefreshCount() const { return m_KeyboardRefreshCount; }
  // Handles typed text as a frame's input would (tests and replays).
  void ProcessTyped(const std::string& typed, bool enterKey = false);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Declare(Declaration<TMP_InputField>& d);

 private:
  void SetText(const std::string& value, bool sendCallback);
  void Replace(std::string text, int caret);
  void TypeCharacter(char32_t ch, const std::string& bytes);
  void Backspace();
  void Submit();
  void UpdateLabel();

  Ref<TMP_Text> m_TextComponent;
  Ref<Graphic> m_Placeholder;
  Ref<TMP_InputValidator> m_InputValidator;
  int m_CharacterLimit = 0;
  std::string m_Text;
  UnityEvent<std::string> m_OnValueChanged;
  UnityEvent<std::string> m_OnEndEdit;
  UnityEvent<std::string> m_OnSubmit;
  UnityEvent<std::string> m_OnSelect;
  int m_CaretPosition = 0;
  bool m_Focused = false;
  int m_KeyboardRefreshCount = 0;
};

}  // namespace engine
