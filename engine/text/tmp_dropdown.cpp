#include "engine/text/tmp_dropdown.h"

#include <algorithm>

#include "engine/data/declare.h"

namespace engine {

void TMP_Dropdown::OptionData::Declare(Declaration<OptionData>& d) { d.Field("text", &OptionData::text); }

void TMP_Dropdown::Set(int v, bool sendCallback) {
  if (m_Options.empty()) return;
  v = std::clamp(v, 0, static_cast<int>(m_Options.size()) - 1);
  if (v == m_Value) return;
  m_Value = v;
  RefreshShownValue();
  if (sendCallback) m_OnValueChanged.Invoke(m_Value);
}

void TMP_Dropdown::set_options(std::vector<OptionData> o) {
  m_Options = std::move(o);
  RefreshShownValue();
}

void TMP_Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) m_Options.push_back({t});
  RefreshShownValue();
}

void TMP_Dropdown::ClearOptions() {
  m_Options.clear();
  m_Value = 0;
  RefreshShownValue();
}

void TMP_Dropdown::RefreshShownValue() {
  const bool valid = m_Value >= 0 && m_Value < static_cast<int>(m_Options.size());
  m_Caption = valid ? m_Options[static_cast<size_t>(m_Value)].text : std::string();
}

void TMP_Dropdown::Declare(Declaration<TMP_Dropdown>& d) {
  d.Field("options", &TMP_Dropdown::m_Options)
      .Field("value", &TMP_Dropdown::m_Value)
      .Field("onValueChanged", &TMP_Dropdown::m_OnValueChanged);
}

ENGINE_REGISTER(TMP_Dropdown)

}  // namespace engine
