/*
 * Flips a flag on a left click and shows it by enabling or disabling an optional graphic.
 */
#include "engine/ui/toggle.h"

#include "engine/data/declare.h"

namespace engine {

void Toggle::Set(bool value, bool sendCallback) {
  if (m_IsOn == value) return;
  m_IsOn = value;
  // Updated before the event, so listeners find the flag and the graphic already in agreement.
  ShowGraphic();
  if (sendCallback) m_OnValueChanged.Invoke(m_IsOn);
}

void Toggle::set_graphic(const Ref<Graphic>& g) {
  m_Graphic = g;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (m_Graphic) m_Graphic->set_enabled(m_IsOn);
}

// Brings the graphic in line with an m_IsOn that was not written through Set.
void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button() != PointerEventData::InputButton::Left) return;
  if (!IsActive() || !IsInteractable()) return;
  set_isOn(!m_IsOn);
}

void Toggle::Declare(Declaration<Toggle>& d) {
  d.Field("isOn", &Toggle::m_IsOn).Field("graphic", &Toggle::m_Graphic).Field("onValueChanged", &Toggle::m_OnValueChanged);
}

ENGINE_REGISTER(Toggle)

}  // namespace engine
