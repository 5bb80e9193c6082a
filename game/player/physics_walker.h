#pragma once
// A rigid-body first-person walker: a capsule that moves by impulses toward a target speed
// chosen from the input direction, holds to slopes, jumps by an upward impulse, brakes with
// drag on the ground and sleeps at rest. Its camera gives the movement's orientation; the
// look rotator turns the body's yaw and the camera's pitch.
#include "engine/core/behaviour.h"
#include "engine/input/key_code.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/player/look_rotator.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PhysicsWalkerSettings {
 public:
  float aheadSpeed = 8.0f;
  float reverseSpeed = 4.0f;
  float sidewaysSpeed = 4.0f;
  float sprintFactor = 2.0f;
  engine::KeyCode sprintKey = engine::KeyCode::LeftShift;
  float takeOffImpulse = 30.0f;
  engine::AnimationCurve slopeForceCurve{engine::Keyframe(-90.0f, 1.0f), engine::Keyframe(0.0f, 1.0f),
                                         engine::Keyframe(90.0f, 0.0f)};
  float targetSpeed = 8.0f;  // run time
  bool sprinting = false;    // run time

  // No input keeps the last target speed and sprint flag.
  void ChooseTargetSpeed(const engine::Vector2& input);

  static void Declare(engine::Declaration<PhysicsWalkerSettings>& d);
};

class PhysicsWalkerGroundTuning {
 public:
  float groundProbeReach = 0.01f;
  float groundHoldReach = 0.5f;
  bool steerInTheAir = false;
  float probeSlimming = 0.0f;

  static void Declare(engine::Declaration<PhysicsWalkerGroundTuning>& d);
};

class PhysicsWalker : public engine::MonoBehaviour {
  ENGINE_OBJECT(PhysicsWalker, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Camera> camera;
  PhysicsWalkerSettings movement;
  LookRotator lookRotator;
  PhysicsWalkerGroundTuning groundTuning;

  // Run-time state.
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::CapsuleCollider> capsule;
  engine::Vector3 groundContactNormal = engine::Vector3::up();
  bool jumpRequested = false;
  bool previouslyGrounded = false;
  bool jumping = false;
  bool grounded = false;

  engine::Vector3 CurrentVelocity() const { return body->velocity(); }
  bool IsGrounded() const { return grounded; }
  bool IsJumping() const { return jumping; }
  bool IsSprinting() const { return movement.sprinting; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  static void Declare(engine::Declaration<PhysicsWalker>& d);

 private:
  engine::Vector2 ReadMoveInput();
  void TurnView();
  void GroundProbe();
  void HoldToGround();
  float SlopeFactor() const;
  // The ground probe's cast, reaching `reach` below the capsule's lower end.
  bool CastDown(float reach, engine::RaycastHit& hit) const;
};

}  // namespace game
