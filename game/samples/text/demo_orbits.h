/*
 * Holds the settings and the running state of two independent components as public fields with
 * defaults. The camera's input step writes angles, distance and target, and its frame step reads
 * them. The light keeps its starting pose and a phase that its swing and sway advance.
 */
#pragma once
// The text sample scenes' camera, which orbits, zooms, picks and pans around a target, and
// the light that turns, swings or sways.
#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
class Transform;
}  // namespace engine

namespace game {

class DemoOrbitCamera : public engine::MonoBehaviour {
  ENGINE_OBJECT(DemoOrbitCamera, engine::MonoBehaviour)

 public:
  static constexpr const char* kProxyName = "Camera Target";
  static constexpr const char* kScrollAxis = "Mouse ScrollWheel";
  static constexpr const char* kMouseXAxis = "Mouse X";
  static constexpr const char* kMouseYAxis = "Mouse Y";
  // Layers 10, 11, 12 and 14.
  static constexpr int kPickMask = 0x5C00;
  static constexpr float kPickDistance = 300.0f;

  engine::Ref<engine::Transform> rigTransform;
  // Stays null until a pan or a start without a target needs it, and is then reused.
  engine::Ref<engine::Transform> proxyTarget;
  engine::Ref<engine::Transform> orbitTarget;
  float orbitDistance = 30.0f;
  float orbitDistanceMax = 100.0f;
  float orbitDistanceMin = 2.0f;
  float pitchDegrees = 30.0f;
  float pitchMax = 85.0f;
  float pitchMin = 0.0f;
  float yawDegrees = 0.0f;
  // 0 turns the offset with the target, 1 keeps it in world axes.
  int offsetMode = 0;
  bool smoothPosition = true;
  bool smoothAim = false;
  // The smoothing to return to when a pick leaves the proxy; written in Awake and when a pan takes
  // over.
  bool savedSmoothPosition = true;
  // Counted in fixed time steps, so the lag in seconds changes with the fixed step length.
  float positionLagSteps = 25.0f;
  float aimRate = 5.0f;
  float dragDegrees = 2.0f;
  engine::Vector3 positionVelocity;
  engine::Vector3 goalPosition;
  float pointerDeltaX = 0.0f;
  float pointerDeltaY = 0.0f;
  engine::Vector3 panStep;
  float zoomInput = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void ReadControls();

  static void Declare(engine::Declaration<DemoOrbitCamera>& d);

 private:
  void MakeProxy();
  void AddYaw(float degrees);
  void AddPitch(float degrees);
};

class DemoLightOrbit : public engine::MonoBehaviour {
  ENGINE_OBJECT(DemoLightOrbit, engine::MonoBehaviour)

 public:
  float rate = 5.0f;
  int swingDegrees = 15;
  engine::Ref<engine::Transform> ownTransform;
  // Advanced by the swing and the sway; the plain turn does not use it.
  float phase = 0.0f;
  engine::Vector3 placedPosition;
  engine::Vector3 homeAngles;
  engine::Vector3 homePosition;
  engine::Color32 sampledColour;
  int stepCount = 0;
  // 0 turns, 1 swings, and any other value sways.
  int moveStyle = 0;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<DemoLightOrbit>& d);
};

}  // namespace game
