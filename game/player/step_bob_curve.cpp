/*
 * Computes a walking camera's bob from one shape curve read at two separate cycle positions.
 * Prepare must run first, since it records the rest position, the interval and the curve's length;
 * PlaceCamera then calls NextOffset while the owner moves, which reads the curve and advances both
 * positions. Standing still leaves the positions alone, so the bob resumes where it stopped.
 */
#include "game/player/step_bob_curve.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/render/camera.h"

namespace game {

void StepBobCurve::Prepare(const engine::Ref<engine::Camera>& camera, float interval) {
  baseInterval = interval;
  restPosition = camera->transform()->localPosition();
  // The last key's time is the cycle length, 2 for the default curve; a curve without keys gives
  // 0.
  const int n = bobShapeCurve.length();
  curveLength = n > 0 ? bobShapeCurve[n - 1].time() : 0.0f;
}

engine::Vector3 StepBobCurve::NextOffset(float speed) {
  const float x = restPosition.x + bobShapeCurve.Evaluate(cyclePositionX) * sidewaysAmplitude;
  const float y = restPosition.y + bobShapeCurve.Evaluate(cyclePositionY) * verticalAmplitude;
  // A zero interval from data would fill the cycle with infinities.
  const float step = baseInterval > 0.0f ? speed * engine::Time::deltaTime() / baseInterval : 0.0f;
  cyclePositionX += step;
  cyclePositionY += step * verticalRateFactor;
  // Subtracting the length instead of resetting to 0 keeps the overshoot: 2.03 becomes 0.03. One
  // subtraction is enough as long as a step is no longer than the curve.
  if (cyclePositionX > curveLength) cyclePositionX -= curveLength;
  if (cyclePositionY > curveLength) cyclePositionY -= curveLength;
  return engine::Vector3(x, y, 0.0f);
}

void StepBobCurve::PlaceCamera(const engine::Ref<engine::Transform>& camera, bool moving, float speed,
                               float restHeight, float dip) {
  if (moving) camera->set_localPosition(NextOffset(speed));
  engine::Vector3 p = camera->localPosition();
  // The height starts afresh from the bob or the rest height on each call, so the dip does not add
  // up over frames. When standing, x and z stay as the bob left them.
  p.y = (moving ? p.y : restHeight) - dip;
  camera->set_localPosition(p);
}

void StepBobCurve::Declare(engine::Declaration<StepBobCurve>& d) {
  d.Field("sidewaysAmplitude", &StepBobCurve::sidewaysAmplitude)
      .Field("verticalAmplitude", &StepBobCurve::verticalAmplitude)
      .Field("bobShapeCurve", &StepBobCurve::bobShapeCurve)
      .Field("verticalRateFactor", &StepBobCurve::verticalRateFactor);
}

}  // namespace game
