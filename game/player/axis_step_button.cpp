/*
 * Binds a button to a named axis record and moves that record's value one step per pointer event.
 * OnEnable adopts the record already registered under axisName or registers a new one, and it must
 * run before OnPress or OnRelease, because both reach the record through Record, which throws
 * while the pointer is null.
 */
#include "game/player/axis_step_button.h"

#include "engine/core/exceptions.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "game/player/input_relay.h"

namespace game {

using namespace engine;

void AxisStepButton::Declare(Declaration<AxisStepButton>& d) {
  d.Field("axisName", &AxisStepButton::axisName)
      .Field("targetValue", &AxisStepButton::targetValue)
      .Field("stepSpeed", &AxisStepButton::stepSpeed)
      .Method("OnPress", &AxisStepButton::OnPress)
      .Method("OnRelease", &AxisStepButton::OnRelease);
}
ENGINE_REGISTER(AxisStepButton)

void AxisStepButton::OnEnable() {
  if (InputRelay::HasAxis(axisName)) {
    axis = InputRelay::FindAxis(axisName);
    return;
  }
  axis = std::make_shared<RelayAxis>(axisName);
  InputRelay::RegisterAxis(axis);
}

void AxisStepButton::OnDisable() {
  if (axis) InputRelay::UnregisterAxis(axis->name());
}

namespace {
// A button never enabled has no record: the runtime's null failure, not a crash.
RelayAxis& Record(const std::shared_ptr<RelayAxis>& axis) {
  if (!axis) throw NullReferenceException("AxisStepButton has no axis record; it was never enabled");
  return *axis;
}
}  // namespace

void AxisStepButton::OnPress() {
  RelayAxis& a = Record(axis);
  // The step scales with the frame time: with stepSpeed 3 and a 0.02 s frame, a value of 0 becomes
  // 0.06. MoveTowards stops at targetValue instead of passing it.
  a.SetValue(Mathf::MoveTowards(a.Value(), targetValue, stepSpeed * Time::deltaTime()));
}

void AxisStepButton::OnRelease() {
  RelayAxis& a = Record(axis);
  a.SetValue(Mathf::MoveTowards(a.Value(), 0.0f, stepSpeed * Time::deltaTime()));
}

}  // namespace game
