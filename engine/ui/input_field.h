#pragma once
// The legacy single-line text input field. A press selects it and a click focuses it;
// while focused it takes the frame's typed characters (backspace deletes, Enter ends the
// edit). Losing the selection or Enter raises onEndEdit with the text. In password content
// the label shows one asterisk per character and never the text.
#include <string>

#include "engine/core/events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(InputField, Selectable)

 public:
  // The text package's values; the others show their text as it is.
  enum class ContentType { Standard = 0, Password = 7 };
  static constexpr char kAsteriskChar = '*';
  // Characters as the field counts them (UTF-8 sequences, not bytes).
  static size_t CharacterCount(const std::string& s);

  const std::string& text() const { return m_Text; }
  // Raises onValueChanged when the text changes.
  void set_text(const std::string& value) { SetText(value, true); }
  void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }
  // 0 means no limit; counted in characters.
  int characterLimit() const { return m_CharacterLimit; }
  void set_characterLimit(int v);
  Ref<Text> textComponent() const { return m_TextComponent; }
  void set_textComponent(const Ref<Text>& t) { m_TextComponent = t; UpdateLabel(); }
  Ref<Graphic> placeholder() const { return m_Placeholder; }
  void set_placeholder(const Ref<Graphic>& g) { m_Placeholder = g; UpdateLabel(); }
  UnityEvent<std::string>& onValueChanged() { return m_OnValueChanged; }
  UnityEvent<std::string>& onEndEdit() { return m_OnEndEdit; }
  // Raised with the text whenever the field is selected.
  UnityEvent<std::string>& onSelect() { return m_OnSelect; }

  ContentType contentType() const { return static_cast<ContentType>(m_ContentType); }
  void set_contentType(ContentType type) { m_ContentType = static_cast<int>(type); }
  // The label shows the text (masked in password content) once more.
  void ForceLabelUpdate() { UpdateLabel(); }
  std::string shownText() const;

  bool isFocused() const { return m_Focused; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Declare(Declaration<InputField>& d);

 private:
  void SetText(const std::string& value, bool sendCallback);
  void UpdateLabel();
  std::string Limited(const std::string& value) const;

  Ref<Text> m_TextComponent;
  Ref<Graphic> m_Placeholder;
  int m_CharacterLimit = 0;
  int m_ContentType = 0;
  std::string m_Text;
  UnityEvent<std::string> m_OnValueChanged;
  UnityEvent<std::string> m_OnEndEdit;
  UnityEvent<std::string> m_OnSelect;
  bool m_Focused = false;
};

}  // namespace engine
