#pragma once
// The legacy dropdown. A click opens the list as a child object "Dropdown List" holding
// one clickable object per option, named as the engine names them ("Item 2: Normal"); a
// click on an item chooses it and closes the list.
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/ui/dropdown_options.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(Dropdown, Selectable)

 public:
  using OptionData = DropdownOptionData;

  int value() const { return m_Value; }
  // Clamped to the options; onValueChanged is raised only when the value changes.
  void set_value(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  const std::vector<OptionData>& options() const { return m_Options; }
  void set_options(std::vector<OptionData> o) { m_Options = std::move(o); RefreshShownValue(); }
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  Ref<Text> captionText() const { return m_CaptionText; }
  void set_captionText(const Ref<Text>& t) { m_CaptionText = t; RefreshShownValue(); }
  UnityEvent<int>& onValueChanged() { return m_OnValueChanged; }

  void RefreshShownValue();
  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(m_List); }

  void OnPointerClick(PointerEventData& eventData) override;
  void Start() override;
  void OnDisable() override;

  static void Declare(Declaration<Dropdown>& d);

 private:
  friend class DropdownItem;
  void Set(int v, bool sendCallback);
  void OnSelectItem(int index);

  Ref<Text> m_CaptionText;
  std::vector<OptionData> m_Options;
  int m_Value = 0;
  UnityEvent<int> m_OnValueChanged;
  Ref<GameObject> m_List;
};

// One entry of an open dropdown list.
class DropdownItem : public MonoBehaviour, public IPointerClickHandler {
  ENGINE_OBJECT(DropdownItem, MonoBehaviour)

 public:
  Ref<Dropdown> dropdown;
  int index = 0;
  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
