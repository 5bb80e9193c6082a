/*
 * Turns a left click into the button's click event, provided the button is active and interactable
 * at that moment; other mouse buttons are ignored.
 */
#include "engine/ui/button.h"

#include "engine/data/declare.h"

namespace engine {

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  m_OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button() != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::Declare(Declaration<Button>& d) { d.Field("onClick", &Button::m_OnClick); }

ENGINE_REGISTER(Button)

}  // namespace engine
