#pragma once
// Turns its object toward a target. Follow mode 0 looks at the target every frame; mode 1
// makes one short turn when a catch activates it (turn modes 0 to 2 turn one Euler angle,
// 3 the whole rotation, with a zoom of the camera in and out). The killer carries one,
// and the player's camera another.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
class Camera;
}  // namespace engine

namespace game {

class FirstPersonCameraMotion;

class CameraLookAtTarget : public engine::MonoBehaviour {
  ENGINE_OBJECT(CameraLookAtTarget, engine::MonoBehaviour)

 public:
  static constexpr float kTurnTime = 0.25f;
  static constexpr float kZoomFieldOfView = 25.0f;
  static constexpr float kZoomTime = 0.5f;
  static constexpr float kZoomBackFieldOfView = 60.0f;
  static constexpr float kZoomBackTime = 1.0f;

  engine::Ref<FirstPersonCameraMotion> cameraMotion;
  int followMode = 0;
  int turnMode = 3;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Camera> camera;
  bool active = false;
  // Scene settings its code never reads.
  float speed = 5.0f;
  engine::Vector3 offset;

  void Start() override;
  void Update() override;

  // Turns the Euler angle that turnMode picks (0 x, 1 y, 2 z) toward angle.
  engine::IEnumerator EulerTurn(float angle, float duration);
  engine::IEnumerator RotationTurn(engine::Quaternion rotation, float duration);
  engine::IEnumerator Zoom(float fov, float duration, bool back);

  static void Declare(engine::Declaration<CameraLookAtTarget>& d);
};

}  // namespace game
