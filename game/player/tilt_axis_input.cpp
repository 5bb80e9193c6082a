/*
 * Turns the accelerometer reading into a value that feeds the virtual input layer on every update.
 * Enabling registers a named axis only for kind 0; the pointer kinds write straight to the relay,
 * and disabling takes the axis back out.
 */
#include "game/player/tilt_axis_input.h"

#include <cmath>

#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/math/mathf.h"
#include "game/player/input_relay.h"

namespace game {

using namespace engine;

void TiltMapping::Declare(Declaration<TiltMapping>& d) {
  d.Field("kind", &TiltMapping::kind).Field("axisName", &TiltMapping::axisName);
}

void TiltAxisInput::Declare(Declaration<TiltAxisInput>& d) {
  d.Field("mapping", &TiltAxisInput::mapping)
      .Field("tiltAxis", &TiltAxisInput::tiltAxis)
      .Field("fullScaleAngle", &TiltAxisInput::fullScaleAngle)
      .Field("zeroAngleShift", &TiltAxisInput::zeroAngleShift);
}
ENGINE_REGISTER(TiltAxisInput)

void TiltAxisInput::OnEnable() {
  if (mapping.kind != 0) return;
  axis = std::make_shared<RelayAxis>(mapping.axisName);
  InputRelay::RegisterAxis(axis);
}

float TiltAxisInput::TiltValue(const Vector3& a) const {
  float angle = 0.0f;
  // A reading near zero has no direction to measure, so the angle stays 0 and zeroAngleShift is
  // not applied.
  if (a.sqrMagnitude() >= 1e-10f) {
    // Negating y makes a reading of (0, -1, 0) an angle of 0 before the shift; 57.29578 turns
    // radians into degrees.
    if (tiltAxis == 0) angle = std::atan2(a.x, -a.y) * 57.29578f + zeroAngleShift;
    if (tiltAxis == 1) angle = std::atan2(a.z, -a.y) * 57.29578f + zeroAngleShift;
  }
  // Maps the angle to 0..1, then to -1..1: with fullScaleAngle 25, an angle of 12.5 gives 0.75 and
  // then 0.5, and angles past 25 stay at 1.
  return 2.0f * Mathf::InverseLerp(-fullScaleAngle, fullScaleAngle, angle) - 1.0f;
}

void TiltAxisInput::Update() {
  const float value = TiltValue(Input::acceleration());
  const float width = static_cast<float>(Screen::width());
  switch (mapping.kind) {
    case 0:
      // The axis exists only if kind was 0 when the component was enabled, hence the test.
      if (axis) axis->SetValue(value);
      break;
    case 1: InputRelay::SetPointerX(value * width); break;
    case 2: InputRelay::SetPointerY(value * width); break;
    case 3: InputRelay::SetPointerZ(value * width); break;
    default: break;
  }
}

void TiltAxisInput::OnDisable() {
  if (axis) axis->Deregister();
  axis = nullptr;
}

}  // namespace game
