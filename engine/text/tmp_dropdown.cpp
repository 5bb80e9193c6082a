/*
 * Keeps the cached caption in step with the option list and the value. A change to either
 * recomputes the caption before the value event is raised, so a listener already reads the new
 * text.
 */
#include "engine/text/tmp_dropdown.h"

#include "engine/data/declare.h"

namespace engine {

void TMP_Dropdown::Set(int v, bool sendCallback) {
  if (!ChangeDropdownValue(m_Value, v, m_Options)) return;
  RefreshShownValue();
  if (sendCallback) m_OnValueChanged.Invoke(m_Value);
}

void TMP_Dropdown::set_options(std::vector<OptionData> o) {
  m_Options = std::move(o);
  RefreshShownValue();
}

void TMP_Dropdown::AddOptions(const std::vector<std::string>& texts) {
  AppendDropdownOptions(m_Options, texts);
  RefreshShownValue();
}

// Resets the value directly rather than through Set, so no event is raised.
void TMP_Dropdown::ClearOptions() {
  m_Options.clear();
  m_Value = 0;
  RefreshShownValue();
}

void TMP_Dropdown::RefreshShownValue() {
  m_Caption = DropdownCaption(m_Options, m_Value);
}

void TMP_Dropdown::Declare(Declaration<TMP_Dropdown>& d) {
  d.Field("options", &TMP_Dropdown::m_Options)
      .Field("value", &TMP_Dropdown::m_Value)
      .Field("onValueChanged", &TMP_Dropdown::m_OnValueChanged);
}

ENGINE_REGISTER(TMP_Dropdown)

}  // namespace engine
