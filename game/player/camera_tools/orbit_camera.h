#pragma once
// An orbiting camera: the left mouse button orbits it about its target, left Alt and left
// Control with the middle button zoom it by the vertical mouse axis, the mouse wheel zooms
// it, and left alone it starts turning slowly about the target after the idle delay. Its
// steps count 0.02 s per frame where it orbits and follows, the frame's time only in the
// idle turn.
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class OrbitCamera : public engine::MonoBehaviour {
  ENGINE_OBJECT(OrbitCamera, engine::MonoBehaviour)

 public:
  static constexpr const char* kTargetName = "Orbit Target";
  static constexpr const char* kMouseXAxis = "Mouse X";
  static constexpr const char* kMouseYAxis = "Mouse Y";
  static constexpr const char* kWheelAxis = "Mouse ScrollWheel";
  static constexpr float kStep = 0.02f;

  engine::Ref<engine::Transform> target;
  engine::Vector3 aimOffset;
  float distance = 5.0f;
  float maxDistance = 20.0f;
  float minDistance = 0.6f;
  float horizontalSpeed = 200.0f;
  float verticalSpeed = 200.0f;
  int minPitch = -80;
  int maxPitch = 80;
  int zoomStepFactor = 40;
  float followSmoothing = 5.0f;
  float idleDelay = 1.0f;
  float autoRotateSpeed = 0.1f;

  float yaw = 0.0f;
  float pitch = 0.0f;
  float currentDistance = 0.0f;
  float desiredDistance = 0.0f;
  engine::Quaternion currentRotation;
  engine::Quaternion desiredRotation;
  engine::Quaternion rotation;
  engine::Vector3 position;
  float idleCounter = 0.0f;
  float autoRotateRamp = 0.0f;

  void Start() override { Initialise(); }
  void OnEnable() override { Initialise(); }
  void Update() override;

  void Initialise();
  static float WrapAndClamp(float angle, float min, float max);

  static void Declare(engine::Declaration<OrbitCamera>& d);
};

}  // namespace game
