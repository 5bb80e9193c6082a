#pragma once
// Offsets a camera along a curve as its owner walks: one cycle of the curve per base
// interval of distance, sideways and (at its own rate) vertically.
#include "engine/core/object.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
class Transform;
template <class C>
class Declaration;
}  // namespace engine

namespace game {

class StepBobCurve {
 public:
  float sidewaysAmplitude = 0.33f;
  float verticalAmplitude = 0.33f;
  engine::AnimationCurve bobShapeCurve{engine::Keyframe(0.0f, 0.0f), engine::Keyframe(0.5f, 1.0f),
                                       engine::Keyframe(1.0f, 0.0f), engine::Keyframe(1.5f, -1.0f),
                                       engine::Keyframe(2.0f, 0.0f)};
  float verticalRateFactor = 1.0f;

  // Run-time state.
  float cyclePositionX = 0.0f;
  float cyclePositionY = 0.0f;
  float baseInterval = 0.0f;
  engine::Vector3 restPosition;
  float curveLength = 0.0f;

  void Prepare(const engine::Ref<engine::Camera>& camera, float interval);
  // The camera local position for this frame; its z is always 0.
  engine::Vector3 NextOffset(float speed);
  // The walkers' camera placement: bobbed at `speed` while `moving`, else back at the rest
  // height; lowered by the landing dip's `dip` either way.
  void PlaceCamera(const engine::Ref<engine::Transform>& camera, bool moving, float speed, float restHeight,
                   float dip);

  static void Declare(engine::Declaration<StepBobCurve>& d);
};

}  // namespace game
