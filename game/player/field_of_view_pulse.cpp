/*
 * Moves a camera's field of view away from a rest value and back, with the live field of view as
 * the only record of progress. Prepare has to come first, while the camera is at rest, because
 * both routines measure from the value it stores.
 */
#include "game/player/field_of_view_pulse.h"

#include <cmath>

#include "engine/core/exceptions.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/render/camera.h"

namespace game {

void FieldOfViewPulse::Validate(const engine::Ref<engine::Camera>& cam) const {
  if (!cam) throw engine::Exception("Exception", kNoCamera);
  if (pulseCurve.length() == 0) throw engine::Exception("Exception", kNoCurve);
}

void FieldOfViewPulse::Prepare(const engine::Ref<engine::Camera>& cam) {
  // Checked before anything is stored, so a throw leaves the earlier camera and rest value in
  // place.
  Validate(cam);
  camera = cam;
  restFieldOfView = cam->fieldOfView();
}

float FieldOfViewPulse::CurrentPulseTime() const {
  // With no widening the time is undefined; an infinite one would never let Restore end.
  if (widening == 0.0f) return 0.0f;
  // The share of the widening reached, used as seconds: at rest 60 and widening 3, a view of 61.5
  // gives 0.5.
  return std::fabs((camera->fieldOfView() - restFieldOfView) / widening);
}

engine::IEnumerator FieldOfViewPulse::Widen() {
  float t = CurrentPulseTime();
  // t is never negative, so a widenTime of zero skips the loop and is never divided by.
  while (t < widenTime) {
    camera->set_fieldOfView(restFieldOfView + pulseCurve.Evaluate(t / widenTime) * widening);
    t += engine::Time::deltaTime();
    co_yield engine::WaitForEndOfFrame();
  }
}

engine::IEnumerator FieldOfViewPulse::Restore() {
  float t = CurrentPulseTime();
  while (t > 0.0f) {
    camera->set_fieldOfView(restFieldOfView + pulseCurve.Evaluate(t / returnTime) * widening);
    t -= engine::Time::deltaTime();
    co_yield engine::WaitForEndOfFrame();
  }
  // The loop's last write was for a t still above zero; this one lands exactly on the rest value.
  camera->set_fieldOfView(restFieldOfView);
}

void FieldOfViewPulse::Declare(engine::Declaration<FieldOfViewPulse>& d) {
  d.Field("widening", &FieldOfViewPulse::widening)
      .Field("widenTime", &FieldOfViewPulse::widenTime)
      .Field("returnTime", &FieldOfViewPulse::returnTime)
      .Field("pulseCurve", &FieldOfViewPulse::pulseCurve);
}

}  // namespace game
