#pragma once
// Widens a camera's field of view along a curve while its owner sprints, and brings it
// back. Both routines start from the current field of view, so either continues where
// the other was stopped. The owner starts them on itself.
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/math/animation_curve.h"

namespace engine {
class Camera;
template <class C>
class Declaration;
}  // namespace engine

namespace game {

class FieldOfViewPulse {
 public:
  static constexpr const char* kNoCamera = "The field-of-view pulse has no camera.";
  static constexpr const char* kNoCurve = "The field-of-view pulse has no pulse curve.";

  float widening = 3.0f;
  float widenTime = 1.0f;
  float returnTime = 1.0f;
  // Required; a curve without keys counts as missing.
  engine::AnimationCurve pulseCurve;

  // Set by Prepare.
  engine::Ref<engine::Camera> camera;
  float restFieldOfView = 0.0f;

  // Both throw the runtime's general exception when the camera (first) or the curve is missing.
  void Prepare(const engine::Ref<engine::Camera>& cam);
  void Validate(const engine::Ref<engine::Camera>& cam) const;
  void SetCamera(const engine::Ref<engine::Camera>& cam) { camera = cam; }

  engine::IEnumerator Widen();
  engine::IEnumerator Restore();

  static void Declare(engine::Declaration<FieldOfViewPulse>& d);

 private:
  float CurrentPulseTime() const;
};

}  // namespace game
