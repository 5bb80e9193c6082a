/*
 * Advances an angle by speed times frame time, applies it to the transform and logs it at a steady
 * period.
 */
#include "app/demo_spinner.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/float_format.h"
#include "engine/math/mathf.h"

namespace app {

using namespace engine;

void DemoSpinner::Declare(Declaration<DemoSpinner>& d) {
  d.Field("speed", &DemoSpinner::speed)
      .Field("reportEvery", &DemoSpinner::reportEvery)
      .Field("reverseKey", &DemoSpinner::reverseKey)
      .Field("angle", &DemoSpinner::angle)
      .Method("Reverse", &DemoSpinner::Reverse);
}
ENGINE_REGISTER(DemoSpinner)

void DemoSpinner::Update() {
  if (Input::GetKeyDown(reverseKey)) Reverse();
  // Wraps into 0 up to 360: at speed 90 and a frame of 1/60 s the step is 1.5, so 359 becomes 0.5,
  // and reversed, 0 becomes 358.5.
  angle = Mathf::Repeat(angle + speed * Time::deltaTime(), 360.0f);
  transform()->set_localEulerAngles(Vector3(0.0f, angle, 0.0f));
  if (reportEvery <= 0.0f) return;
  sinceReport_ += Time::deltaTime();
  // Float sums of the frame time land a hair short of the period.
  if (sinceReport_ >= reportEvery - 1e-4f) {
    // Subtracting the period instead of zeroing keeps the remainder, so reports do not drift.
    sinceReport_ -= reportEvery;
    Debug::Log("angle " + FormatFixed(angle, 1), this);
  }
}

void DemoSpinner::Reverse() {
  speed = -speed;
  Debug::Log("reversed, speed " + FormatFloat(speed, "R"), this);
}

}  // namespace app
