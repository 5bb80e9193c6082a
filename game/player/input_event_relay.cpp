/*
 * Forwards interface events to InputRelay under a name set in data, keeping no state of its own
 * between events. The slider handler maps v to 2v - 1, so 0 gives -1, 0.5 gives 0 and 1 gives 1.
 */
#include "game/player/input_event_relay.h"

#include "engine/data/declare.h"
#include "game/player/input_relay.h"

namespace game {

using namespace engine;

void InputEventRelay::Declare(Declaration<InputEventRelay>& d) {
  d.Field("name", &InputEventRelay::name)
      .Method("OnButtonDown", &InputEventRelay::OnButtonDown)
      .Method("OnButtonUp", &InputEventRelay::OnButtonUp)
      .Method("OnAxisPositive", &InputEventRelay::OnAxisPositive)
      .Method("OnAxisNeutral", &InputEventRelay::OnAxisNeutral)
      .Method("OnAxisNegative", &InputEventRelay::OnAxisNegative);
}
ENGINE_REGISTER(InputEventRelay)

void InputEventRelay::OnButtonDown() { InputRelay::PressButton(name); }
// Button and axis calls can share one name because the back-end base keeps buttons and axes in
// separate maps.
void InputEventRelay::OnButtonUp() { InputRelay::ReleaseButton(name); }
void InputEventRelay::OnAxisPositive() { InputRelay::AxisToPlusOne(name); }
void InputEventRelay::OnAxisNeutral() { InputRelay::AxisToZero(name); }
void InputEventRelay::OnAxisNegative() { InputRelay::AxisToMinusOne(name); }

void SliderAxisInput::Declare(Declaration<SliderAxisInput>& d) {
  // The axis is looked up by name on every slider event.
  d.Field("axisName", &SliderAxisInput::axisName).Method("OnValueChanged", &SliderAxisInput::OnValueChanged);
}
ENGINE_REGISTER(SliderAxisInput)

void SliderAxisInput::OnValueChanged(float v) { InputRelay::SetAxisValue(axisName, 2.0f * v - 1.0f); }

}  // namespace game
