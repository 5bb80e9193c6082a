#pragma once
// Turns its object towards a target: every frame (mode 0), or once per setting of the
// trigger (mode 1), when it also leaves the first-person view controller disabled. Axis
// option 3 turns fully and punches the first camera's field of view to 25 degrees and back
// to 60; options 0 to 2 turn about one axis; other options do not turn. The routines step
// on the physics step.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class FirstPersonCameraMotion;

class CameraFocusSequence : public engine::MonoBehaviour {
  ENGINE_OBJECT(CameraFocusSequence, engine::MonoBehaviour)

 public:
  static constexpr float kTurnTime = 0.25f;
  static constexpr float kPunchFieldOfView = 25.0f;
  static constexpr float kPunchTime = 0.5f;
  static constexpr float kRestFieldOfView = 60.0f;
  static constexpr float kRestTime = 1.0f;

  int mode = 0;
  int axisOption = 3;
  engine::Ref<engine::Transform> target;
  bool trigger = false;
  engine::Ref<FirstPersonCameraMotion> viewController;
  engine::Ref<engine::Camera> camera;

  void Start() override;
  void Update() override;

  engine::IEnumerator ZoomFieldOfView(float fieldOfView, float duration, bool chained);
  engine::IEnumerator TurnOneAxis(float angle, float duration);
  engine::IEnumerator TurnToRotation(engine::Quaternion rotation, float duration);

  static void Declare(engine::Declaration<CameraFocusSequence>& d);
};

}  // namespace game
