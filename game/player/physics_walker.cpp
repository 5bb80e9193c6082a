/*
 * Moves a rigidbody capsule by forces, with the view turned per frame and the movement done per
 * physics step. Update turns the view and stores a jump request; FixedUpdate probes the ground,
 * reads the input, pushes the body and uses up the request. The ground state and contact normal
 * from the probe decide the steering, drag, jumping and holding to slopes in the same step.
 */
#include "game/player/physics_walker.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "game/player/input_relay.h"

namespace game {

using engine::Mathf;
using engine::Vector3;

// Later tests override earlier ones, so input (1, -1) takes reverseSpeed and any forward part
// takes aheadSpeed. Near-zero input returns early and keeps the previous speed and sprint state.
void PhysicsWalkerSettings::ChooseTargetSpeed(const engine::Vector2& input) {
  if (input.sqrMagnitude() < 1e-10f) return;
  if (input.x != 0.0f) targetSpeed = sidewaysSpeed;
  if (input.y < 0.0f) targetSpeed = reverseSpeed;
  if (input.y > 0.0f) targetSpeed = aheadSpeed;
  sprinting = engine::Input::GetKey(sprintKey);
  if (sprinting) targetSpeed *= sprintFactor;
}

void PhysicsWalkerSettings::Declare(engine::Declaration<PhysicsWalkerSettings>& d) {
  d.Field("aheadSpeed", &PhysicsWalkerSettings::aheadSpeed)
      .Field("reverseSpeed", &PhysicsWalkerSettings::reverseSpeed)
      .Field("sidewaysSpeed", &PhysicsWalkerSettings::sidewaysSpeed)
      .Field("sprintFactor", &PhysicsWalkerSettings::sprintFactor)
      .Field("sprintKey", &PhysicsWalkerSettings::sprintKey)
      .Field("takeOffImpulse", &PhysicsWalkerSettings::takeOffImpulse)
      .Field("slopeForceCurve", &PhysicsWalkerSettings::slopeForceCurve);
}

void PhysicsWalkerGroundTuning::Declare(engine::Declaration<PhysicsWalkerGroundTuning>& d) {
  d.Field("groundProbeReach", &PhysicsWalkerGroundTuning::groundProbeReach)
      .Field("groundHoldReach", &PhysicsWalkerGroundTuning::groundHoldReach)
      .Field("steerInTheAir", &PhysicsWalkerGroundTuning::steerInTheAir)
      .Field("probeSlimming", &PhysicsWalkerGroundTuning::probeSlimming);
}

void PhysicsWalker::Start() {
  body = GetComponent<engine::Rigidbody>();
  capsule = GetComponent<engine::CapsuleCollider>();
  // Stores the starting rotations before the first TurnView builds on them.
  lookRotator.Attach(transform(), camera->transform());
}

void PhysicsWalker::Update() {
  // While the game is paused with a time scale of 0, the view does not turn.
  if (std::fabs(engine::Time::timeScale()) >= Mathf::Epsilon) TurnView();
  // The press edge lasts one frame and a physics step may not fall in it, so it is held until
  // FixedUpdate.
  if (InputRelay::WasButtonPressed(InputRelay::kJump) && !jumpRequested) jumpRequested = true;
}

void PhysicsWalker::TurnView() {
  const float oldYaw = transform()->eulerAngles().y;
  lookRotator.ApplyLook(transform(), camera->transform());
  // Crossing 360 does no harm: 359 to 1 gives -358, which is the same rotation as 2.
  const float turn = transform()->eulerAngles().y - oldYaw;
  // Setting the velocity wakes the body: without a turn or a motion it would never stay asleep.
  if ((grounded || groundTuning.steerInTheAir) && turn != 0.0f && body->velocity().sqrMagnitude() > 0.0f)
    body->set_velocity(engine::Quaternion::AngleAxis(turn, Vector3::up()) * body->velocity());
}

void PhysicsWalker::FixedUpdate() {
  GroundProbe();
  const engine::Vector2 input = ReadMoveInput();
  const bool hasInput = std::fabs(input.x) > Mathf::Epsilon || std::fabs(input.y) > Mathf::Epsilon;
  if (hasInput && (groundTuning.steerInTheAir || grounded)) {
    auto view = camera->transform();
    Vector3 desired = view->forward() * input.y + view->right() * input.x;
    // Flattened onto the ground plane before normalising, so looking up or down does not change
    // the push's strength.
    desired = Vector3::ProjectOnPlane(desired, groundContactNormal).normalized() * movement.targetSpeed;
    // No push at or above the target speed, which limits how far the impulses can build up.
    if (body->velocity().sqrMagnitude() < movement.targetSpeed * movement.targetSpeed)
      body->AddForce(desired * SlopeFactor(), engine::ForceMode::Impulse);
  }
  if (grounded) {
    body->set_drag(5.0f);
    if (jumpRequested) {
      // Replaces the ground drag so that it does not brake the take-off.
      body->set_drag(0.0f);
      const Vector3 v = body->velocity();
      // Clears vertical speed so that the jump does not depend on earlier rising or falling.
      body->set_velocity(Vector3(v.x, 0.0f, v.z));
      body->AddForce(Vector3(0.0f, movement.takeOffImpulse, 0.0f), engine::ForceMode::Impulse);
      jumping = true;
    }
    // Putting a nearly still body to sleep keeps it from creeping while there is no input.
    if (!jumping && std::fabs(input.x) < Mathf::Epsilon && std::fabs(input.y) < Mathf::Epsilon &&
        body->velocity().magnitude() < 1.0f)
      body->Sleep();
  } else {
    body->set_drag(0.0f);
    // Applies only in the step where contact is lost without a jump, such as at the crest of a
    // slope.
    if (previouslyGrounded && !jumping) HoldToGround();
  }
  // Cleared even in the air, so a press there is dropped and not saved for landing.
  jumpRequested = false;
}

engine::Vector2 PhysicsWalker::ReadMoveInput() {
  const engine::Vector2 input(InputRelay::GetAxis(InputRelay::kHorizontal, false),
                              InputRelay::GetAxis(InputRelay::kVertical, false));
  movement.ChooseTargetSpeed(input);
  return input;
}

bool PhysicsWalker::CastDown(float reach, engine::RaycastHit& hit) const {
  const float radius = capsule->radius();
  // The distance is measured from the transform's position. Height 2, radius 0.5 and reach 0.01
  // give 0.51; the sphere's own radius covers the rest down to the feet.
  return engine::Physics::SphereCast(transform()->position(), radius * (1.0f - groundTuning.probeSlimming),
                                     Vector3::down(), hit, capsule->height() * 0.5f - radius + reach,
                                     engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore);
}

void PhysicsWalker::GroundProbe() {
  // Must be saved before the probe overwrites grounded, as landing and leaving the ground are
  // found by comparing the two.
  previouslyGrounded = grounded;
  engine::RaycastHit hit;
  if (CastDown(groundTuning.groundProbeReach, hit)) {
    grounded = true;
    groundContactNormal = hit.normal();
  } else {
    grounded = false;
    groundContactNormal = Vector3::up();
  }
  // Needs a step in the air first, so a probe that still touches the ground just after take-off
  // does not end the jump.
  if (!previouslyGrounded && grounded && jumping) jumping = false;
}

void PhysicsWalker::HoldToGround() {
  engine::RaycastHit hit;
  // Surfaces of 85 degrees or steeper are ignored. The projection removes the velocity along the
  // normal, leaving motion along the slope.
  if (CastDown(groundTuning.groundHoldReach, hit) && Vector3::Angle(hit.normal(), Vector3::up()) < 85.0f)
    body->set_velocity(Vector3::ProjectOnPlane(body->velocity(), hit.normal()));
}

// The curve is read by slope angle in degrees; in the air the normal is straight up, so it is read
// at 0.
float PhysicsWalker::SlopeFactor() const {
  return movement.slopeForceCurve.Evaluate(Vector3::Angle(groundContactNormal, Vector3::up()));
}

void PhysicsWalker::Declare(engine::Declaration<PhysicsWalker>& d) {
  d.Field("camera", &PhysicsWalker::camera)
      .Field("movement", &PhysicsWalker::movement)
      .Field("lookRotator", &PhysicsWalker::lookRotator)
      .Field("groundTuning", &PhysicsWalker::groundTuning)
      .ReadOnly("grounded", &PhysicsWalker::grounded)
      .ReadOnly("jumping", &PhysicsWalker::jumping)
      .ReadOnly("velocity", &PhysicsWalker::CurrentVelocity);
}
ENGINE_REGISTER(PhysicsWalker)

}  // namespace game
