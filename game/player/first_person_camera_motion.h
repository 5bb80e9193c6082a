#pragma once
// The player's look and head bob, in two copies that share one implementation:
// FirstPersonCameraMotion and the later HeadBobCamera. The look (Update) turns the body
// about its up axis and the pitch pivot about x from mouse or touch input; the bob
// (LateUpdate, after the motor has moved the body this frame) writes the camera's own
// local position and rotation: a stride wave that grows with speed and a spring that dips
// on vertical velocity changes. The stride cycle also paces the footsteps.
//
// Differences of HeadBobCamera:
// | point          | FirstPersonCameraMotion                  | HeadBobCamera                       |
// |----------------|------------------------------------------|-------------------------------------|
// | holdCamera     | present                                  | absent: camera always written,      |
// |                |                                          | ResetPitch unconditional            |
// | bob step order | camera written first from the previous   | velocity, spring and rest test, then|
// |                | step's outputs; height wave and cosine   | the new cycle, blend and outputs,   |
// |                | from the previous cycle; rest test last  | then the camera written at once     |
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class FirstPersonMotor;
class FootstepClipPlayer;
class PlayerInputState;

struct MotionTuning {
  engine::Ref<engine::Transform> camera;  // moved by the bob
  float strideInterval = 1.5f;
  float bobHeight = 0.3f;
  float bobRoll = 0.5f;  // degrees
  float bobSideways = 0.05f;
  float heightSpeedFactor = 0.35f;
  float strideSpeedFactor = 0.35f;
  float springHeight = 1.0f;
  float springPitch = 10.0f;  // degrees per unit of spring

  static void Declare(engine::Declaration<MotionTuning>& d);
};

class CameraMotionBase : public engine::MonoBehaviour {
  ENGINE_OBJECT(CameraMotionBase, engine::MonoBehaviour)

 public:
  static constexpr const char* kCameraTag = "MainCamera";
  static constexpr const char* kMouseXAxis = "Mouse X";
  static constexpr const char* kMouseYAxis = "Mouse Y";
  // The spring's travel either way.
  static constexpr float kSpringLimit = 0.3f;

  // Settings.
  engine::Ref<engine::Transform> pitchPivot;
  float lookSensitivity = 4.5f;
  float touchLookSensitivity = 1.0f;
  float minPitch = -60.0f;
  float maxPitch = 60.0f;
  float lookSmoothing = 25.0f;
  MotionTuning bobSettings;
  float springElasticity = 1.1f;
  float springDamping = 0.8f;
  float springVelocityRest = 0.05f;
  float springPositionRest = 0.05f;

  // Filled at start.
  engine::Ref<FirstPersonMotor> motor;
  engine::Ref<FootstepClipPlayer> clipPlayer;
  engine::Ref<PlayerInputState> inputState;
  engine::Ref<engine::AudioSource> audioSource;

  // Run-time state.
  engine::Vector2 smoothedLook;
  engine::Vector2 rawLook;
  float gain = 0.0f;
  float pitch = 0.0f;
  engine::Vector3 restPosition;
  float nextStepMark = 0.5f;
  float strideCycle = 0.0f;
  float bobBlend = 0.0f;
  float springPosition = 0.0f;
  float springVelocity = 0.0f;
  engine::Vector3 previousPosition;
  engine::Vector3 previousVelocity;
  engine::Vector3 velocity;
  engine::Vector3 velocityChange;
  bool wasGrounded = true;
  float horizontalSpeed = 0.0f;
  float strideFactor = 0.0f;
  float heightWave = 0.0f;
  float strideSine = 0.0f;
  float strideCosine = 0.0f;
  float sideOffset = 0.0f;
  float heightOffset = 0.0f;
  float bobPitch = 0.0f;  // degrees
  float bobRollAngle = 0.0f;  // degrees

  void TagCamera();
  void Setup();
  void LookStep();
  void BobStep();
  void ResetPitch();

  void Awake() override { TagCamera(); }
  void Start() override { Setup(); }
  void Update() override { LookStep(); }
  void LateUpdate() override { BobStep(); }

  static void Declare(engine::Declaration<CameraMotionBase>& d);

 protected:
  // Whether the camera transform is left alone this step.
  virtual bool HoldsCamera() const = 0;
  // The later copy's order of the bob step.
  virtual bool WritesCameraLast() const = 0;

 private:
  void UpdateVelocityAndSpring(float dt);
  void SettleSpring();
  void AdvanceStride(float dt);
  void UpdateBlend(float dt);
  void ComputeOutputs(float heightFactor);
  void WriteCamera(bool withPosition);
  void StepFootsteps();
};

class FirstPersonCameraMotion : public CameraMotionBase {
  ENGINE_OBJECT(FirstPersonCameraMotion, CameraMotionBase)

 public:
  // While set the bob leaves the camera transform to others and ResetPitch keeps the pitch.
  bool holdCamera = false;

  static void Declare(engine::Declaration<FirstPersonCameraMotion>& d);

 protected:
  bool HoldsCamera() const override { return holdCamera; }
  bool WritesCameraLast() const override { return false; }
};

class HeadBobCamera : public CameraMotionBase {
  ENGINE_OBJECT(HeadBobCamera, CameraMotionBase)

 public:
  static void Declare(engine::Declaration<HeadBobCamera>&) {}

 protected:
  bool HoldsCamera() const override { return false; }
  bool WritesCameraLast() const override { return true; }
};

}  // namespace game
