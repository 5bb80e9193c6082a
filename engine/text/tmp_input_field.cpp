/*
 * Turns a frame's typed text into edits of one UTF-8 string and its caret. While the field is
 * focused, Update hands the input to ProcessTyped, which splits it into code points and sends each
 * to an insertion, a deletion or a submit. Edits work on a copy and end in Replace, which applies
 * the limit, clamps the caret, refreshes the label and raises the change event. Outside
 * assignments go through SetText instead.
 */
#include "engine/text/tmp_input_field.h"

#include <algorithm>

#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/io/text_reader.h"
#include "engine/text/tmp_text.h"

namespace engine {

namespace {

// Byte offset of code point `n` (the size when the text has fewer).
size_t OffsetOf(const std::string& s, int n) {
  // Walks from the start, since code points differ in length: in "aéb", n = 2 gives byte 1 + 2 =
  // 3. Counting at least one byte per step keeps the loop moving whatever length is decoded.
  size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) i += std::max<size_t>(1, DecodeUtf8(s, i).length);
  return std::min(i, s.size());
}

}  // namespace

int TMP_InputField::CharacterCount(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); ++n) i += std::max<size_t>(1, DecodeUtf8(s, i).length);
  return n;
}

std::string TMP_InputField::Prefix(const std::string& s, int n) { return s.substr(0, OffsetOf(s, std::max(0, n))); }

// A negative limit becomes 0. Passing the current text through Replace cuts it to the new limit at
// once and raises onValueChanged if anything was lost.
void TMP_InputField::set_characterLimit(int v) {
  m_CharacterLimit = std::max(0, v);
  Replace(m_Text, m_CaretPosition);
}

void TMP_InputField::set_caretPosition(int v) { m_CaretPosition = std::clamp(v, 0, CharacterCount(m_Text)); }

void TMP_InputField::set_textComponent(const Ref<TMP_Text>& t) {
  m_TextComponent = t;
  UpdateLabel();
}

void TMP_InputField::set_placeholder(const Ref<Graphic>& g) {
  m_Placeholder = g;
  UpdateLabel();
}

// The caret goes to the end even when the text is unchanged; only the label and the event depend
// on a change. The label is refreshed first, so listeners see it up to date.
void TMP_InputField::SetText(const std::string& value, bool sendCallback) {
  std::string next = m_CharacterLimit > 0 ? Prefix(value, m_CharacterLimit) : value;
  const bool changed = next != m_Text;
  m_Text = std::move(next);
  m_CaretPosition = CharacterCount(m_Text);
  if (!changed) return;
  UpdateLabel();
  if (sendCallback) m_OnValueChanged.Invoke(m_Text);
}

// An edit keeps its caret unless the limit cut the text before it.
void TMP_InputField::Replace(std::string text, int caret) {
  if (m_CharacterLimit > 0) text = Prefix(text, m_CharacterLimit);
  const bool changed = text != m_Text;
  m_Text = std::move(text);
  m_CaretPosition = std::clamp(caret, 0, CharacterCount(m_Text));
  if (!changed) return;
  UpdateLabel();
  m_OnValueChanged.Invoke(m_Text);
}

void TMP_InputField::UpdateLabel() {
  if (m_TextComponent) m_TextComponent->set_text(m_Text);
  if (m_Placeholder) m_Placeholder->set_enabled(m_Text.empty());
}

void TMP_InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable()) return;
  m_Focused = true;
  ++m_KeyboardRefreshCount;
}

void TMP_InputField::DeactivateInputField() {
  if (!m_Focused) return;
  m_Focused = false;
  m_OnEndEdit.Invoke(m_Text);
}

void TMP_InputField::TypeCharacter(char32_t ch, const std::string& bytes) {
  if (m_InputValidator) {
    // The validator works on copies, so a character it refuses leaves the field untouched even if
    // it had edited them. The limit is not tested on this path; Replace cuts the result.
    std::string text = m_Text;
    int caret = m_CaretPosition;
    if (m_InputValidator->Validate(text, caret, ch) == 0) return;
    Replace(std::move(text), caret);
    return;
  }
  // Refuses the character before inserting it. Otherwise, with limit 3, typing x at caret 1 in
  // "abc" would give "axbc", and the cut in Replace would drop the c.
  if (m_CharacterLimit > 0 && CharacterCount(m_Text) >= m_CharacterLimit) return;
  std::string text = m_Text;
  text.insert(OffsetOf(text, m_CaretPosition), bytes);
  Replace(std::move(text), m_CaretPosition + 1);
}

void TMP_InputField::Backspace() {
  if (m_CaretPosition <= 0) return;
  std::string text = m_Text;
  // Both offsets are taken before the erase, so a whole character goes: in "aé" with the caret at
  // 2, bytes 1 to 3 are removed.
  const size_t from = OffsetOf(text, m_CaretPosition - 1);
  text.erase(from, OffsetOf(text, m_CaretPosition) - from);
  Replace(std::move(text), m_CaretPosition - 1);
}

void TMP_InputField::Submit() {
  // Copied first, because an onEndEdit listener may change m_Text while the field deactivates;
  // onSubmit still gets the line as entered.
  const std::string line = m_Text;
  DeactivateInputField();
  m_OnSubmit.Invoke(line);
}

void TMP_InputField::ProcessTyped(const std::string& typed, bool enterKey) {
  if (!m_Focused) return;
  bool sawBreak = false;
  // Focus is tested again for each character, since a submit clears it. The rest of the input is
  // then dropped, unless a listener has focused the field again.
  for (size_t i = 0; i < typed.size() && m_Focused;) {
    const Utf8Step step = DecodeUtf8(typed, i);
    const size_t len = std::max<size_t>(1, step.length);
    const char32_t ch = step.valid ? step.codePoint : U'\uFFFD';
    const std::string bytes = step.valid ? typed.substr(i, len) : std::string("\xEF\xBF\xBD");
    i += len;
    if (ch == '\b') {
      Backspace();
    } else if (ch == '\n' || ch == '\r') {
      sawBreak = true;
      Submit();
    } else if (ch >= 0x20 && ch != 0x7f) {
      TypeCharacter(ch, bytes);
    }
  }
  // One Enter press can arrive both as a typed break and as a key. Without sawBreak, a field
  // refocused by its submit listener would submit a second time.
  if (enterKey && !sawBreak && m_Focused) Submit();
}

void TMP_InputField::OnPointerClick(PointerEventData& eventData) {
  // The press has usually selected and focused it already.
  if (eventData.button() != PointerEventData::InputButton::Left || m_Focused) return;
  ActivateInputField();
}

// Focus comes before the event, so onSelect listeners find the field already focused if it could
// be activated.
void TMP_InputField::OnSelect(BaseEventData&) {
  if (!m_Focused) ActivateInputField();
  m_OnSelect.Invoke(m_Text);
}

void TMP_InputField::OnDeselect(BaseEventData&) { DeactivateInputField(); }

void TMP_InputField::OnEnable() {
  // The declared "text" field is bound straight to m_Text, so the caret may not fit it yet.
  m_CaretPosition = std::clamp(m_CaretPosition, 0, CharacterCount(m_Text));
  UpdateLabel();
}

// Ends a running edit first, raising onEndEdit, before the base class handles the disable.
void TMP_InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void TMP_InputField::Update() {
  if (!m_Focused) return;
  ProcessTyped(Input::inputString(), Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter));
}

void TMP_InputField::Declare(Declaration<TMP_InputField>& d) {
  d.Field("textComponent", &TMP_InputField::m_TextComponent)
      .Field("placeholder", &TMP_InputField::m_Placeholder)
      .Field("inputValidator", &TMP_InputField::m_InputValidator)
      .Field("characterLimit", &TMP_InputField::m_CharacterLimit)
      .Field("text", &TMP_InputField::m_Text)
      .Field("onValueChanged", &TMP_InputField::m_OnValueChanged)
      .Field("onEndEdit", &TMP_InputField::m_OnEndEdit)
      .Field("onSubmit", &TMP_InputField::m_OnSubmit)
      .Field("onSelect", &TMP_InputField::m_OnSelect)
      .ReadOnly("caretPosition", &TMP_InputField::m_CaretPosition)
      .ReadOnly("isFocused", &TMP_InputField::m_Focused)
      .ReadOnly("keyboardRefreshCount", &TMP_InputField::m_KeyboardRefreshCount);
}

ENGINE_REGISTER(TMP_InputField)
ENGINE_REGISTER(TMP_InputValidator)

}  // namespace engine
