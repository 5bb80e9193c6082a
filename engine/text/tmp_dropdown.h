#pragma once
// The text package's dropdown, as far as the game uses it headless: an option list, the
// chosen value and its value-changed event. No list is drawn; a test or an input
// script's click chooses by setting the value.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/ui/dropdown_options.h"

namespace engine {

template <class C>
class Declaration;

class TMP_Dropdown : public MonoBehaviour {
  ENGINE_OBJECT(TMP_Dropdown, MonoBehaviour)

 public:
  using OptionData = DropdownOptionData;

  int value() const { return m_Value; }
  // Clamped to the options; onValueChanged is raised only when the value changes.
  void set_value(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  const std::vector<OptionData>& options() const { return m_Options; }
  // Replaces the whole list and refreshes the shown value.
  void set_options(std::vector<OptionData> o);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // The text of the chosen option, empty when the value is outside the list.
  const std::string& captionText() const { return m_Caption; }
  void RefreshShownValue();
  UnityEvent<int>& onValueChanged() { return m_OnValueChanged; }

  static void Declare(Declaration<TMP_Dropdown>& d);

 private:
  void Set(int v, bool sendCallback);

  std::vector<OptionData> m_Options;
  int m_Value = 0;
  UnityEvent<int> m_OnValueChanged;
  std::string m_Caption;
};

}  // namespace engine
