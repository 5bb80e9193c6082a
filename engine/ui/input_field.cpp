/*
 * Edits a line of text held in m_Text and keeps the label and placeholder in step with it. Typed
 * input and text set from code both go through SetText, which applies the limit, drops changes
 * that alter nothing, refreshes the label and then raises onValueChanged if asked. Left clicks and
 * selection turn m_Focused on, and Update reads input only while it is set. Deselecting, disabling
 * and Enter go through DeactivateInputField, which raises onEndEdit.
 */
#include "engine/ui/input_field.h"

#include "engine/data/declare.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// UTF-8 bytes after the first of a sequence have the form 10xxxxxx, so the top two bits tell them
// from a lead byte.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Drops trailing continuation bytes, then the lead byte: for C3 A9 the loop removes A9 and the
// last step C3. An empty string stays empty.
void PopCharacter(std::string& s) {
  while (!s.empty() && IsContinuation(s.back())) s.pop_back();
  if (!s.empty()) s.pop_back();
}

}  // namespace

size_t InputField::CharacterCount(const std::string& s) {
  size_t n = 0;
  for (char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

void InputField::set_characterLimit(int v) {
  m_CharacterLimit = v < 0 ? 0 : v;
  // Text already over a lowered limit is cut at once, and listeners hear of it only if something
  // was cut.
  SetText(m_Text, true);
}

std::string InputField::Limited(const std::string& value) const {
  if (m_CharacterLimit <= 0 || CharacterCount(value) <= static_cast<size_t>(m_CharacterLimit)) return value;
  size_t chars = 0, i = 0;
  // With limit 2 and the bytes 61 C3 A9 62, chars reaches 2 at C3, A9 is passed over, and the loop
  // breaks at index 3, keeping the whole second character.
  for (; i < value.size(); ++i)
    if (!IsContinuation(value[i]) && chars++ == static_cast<size_t>(m_CharacterLimit)) break;
  return value.substr(0, i);
}

void InputField::SetText(const std::string& value, bool sendCallback) {
  std::string next = Limited(value);
  // Compared after limiting, so typing into a full field raises no event.
  if (next == m_Text) return;
  m_Text = std::move(next);
  UpdateLabel();
  if (sendCallback) m_OnValueChanged.Invoke(m_Text);
}

std::string InputField::shownText() const {
  if (contentType() != ContentType::Password) return m_Text;
  return std::string(CharacterCount(m_Text), kAsteriskChar);
}

void InputField::UpdateLabel() {
  if (m_TextComponent) m_TextComponent->set_text(shownText());
  if (m_Placeholder) m_Placeholder->set_enabled(m_Text.empty());
}

void InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable()) return;
  m_Focused = true;
}

void InputField::DeactivateInputField() {
  if (!m_Focused) return;
  // Cleared before the event, so a listener that calls DeactivateInputField again returns early
  // and onEndEdit is not raised twice.
  m_Focused = false;
  m_OnEndEdit.Invoke(m_Text);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button() != PointerEventData::InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnSelect(BaseEventData&) {
  ActivateInputField();
  m_OnSelect.Invoke(m_Text);
}

void InputField::OnDeselect(BaseEventData&) { DeactivateInputField(); }

// The declared text field points straight at m_Text, not at SetText, so the label is brought up to
// date here.
void InputField::OnEnable() { UpdateLabel(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  if (!m_Focused) return;
  const std::string typed = Input::inputString();
  // Focus is tested for each character because Enter or a listener can end the edit midway; the
  // rest of the frame's input is then dropped.
  for (size_t i = 0; i < typed.size() && m_Focused; ++i) {
    const char c = typed[i];
    if (c == '\b') {
      // Edits a copy, since SetText finds a change by comparing with m_Text.
      std::string t = m_Text;
      PopCharacter(t);
      SetText(t, true);
    } else if (c == '\n' || c == '\r') {
      DeactivateInputField();
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
      // A whole UTF-8 character at a time, so a limit never splits one.
      size_t end = i + 1;
      while (end < typed.size() && IsContinuation(typed[end])) ++end;
      SetText(m_Text + typed.substr(i, end - i), true);
      i = end - 1;
    }
  }
}

void InputField::Declare(Declaration<InputField>& d) {
  d.Field("textComponent", &InputField::m_TextComponent)
      .Field("placeholder", &InputField::m_Placeholder)
      .Field("characterLimit", &InputField::m_CharacterLimit)
      .Field("contentType", &InputField::m_ContentType)
      .Field("text", &InputField::m_Text)
      .Field("onValueChanged", &InputField::m_OnValueChanged)
      .Field("onEndEdit", &InputField::m_OnEndEdit)
      .Field("onSelect", &InputField::m_OnSelect);
}

ENGINE_REGISTER(InputField)

}  // namespace engine
