#pragma once
// The character controller: an upright capsule that moves only when told to, sliding
// along what it meets. It is a collider too (rays, triggers and bodies see its capsule),
// but it is not simulated.
//
// Move(motion) runs three passes, as the engine's controller does:
//   up    the upward part of the motion (flags Above on a hit); while grounded and moving
//         sideways it also lifts by stepOffset first, to climb steps;
//   side  the horizontal part, sliding along what it hits (flags Sides); a surface steeper
//         than slopeLimit is treated as a wall, so it cannot be climbed;
//   down  the downward part plus the lift, stopping at the first hit (flags Below). It
//         does not slide: on a slope too steep to stand on, the caller makes the slide.
// If the lift ended the move on a too-steep surface higher than it started, the move is
// made again without it. The capsule keeps skinWidth from every surface. Triggers, its
// own object's colliders and layers the collision matrix excludes are passed through.
#include "engine/data/declare.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace engine {

class CharacterController : public Collider {
  ENGINE_OBJECT(CharacterController, Collider)

 public:
  CollisionFlags Move(const Vector3& motion);
  // Moves at `speed` (per second, vertical part ignored) with gravity; returns isGrounded.
  bool SimpleMove(const Vector3& speed);

  float height() const { return height_; }
  void set_height(float h);
  float radius() const { return radius_; }
  void set_radius(float r);
  Vector3 center() const { return center_; }
  void set_center(const Vector3& c);
  float slopeLimit() const { return slopeLimit_; }
  void set_slopeLimit(float v) { slopeLimit_ = Mathf::Clamp(v, 0.0f, 180.0f); }
  float stepOffset() const { return stepOffset_; }
  void set_stepOffset(float v) { stepOffset_ = Mathf::Max(0.0f, v); }
  float skinWidth() const { return skinWidth_; }
  void set_skinWidth(float v) { skinWidth_ = Mathf::Max(0.0001f, v); }
  float minMoveDistance() const { return minMoveDistance_; }
  void set_minMoveDistance(float v) { minMoveDistance_ = Mathf::Max(0.0f, v); }
  bool detectCollisions() const { return detectCollisions_; }
  void set_detectCollisions(bool v) { detectCollisions_ = v; }
  bool enableOverlapRecovery() const { return enableOverlapRecovery_; }
  void set_enableOverlapRecovery(bool v) { enableOverlapRecovery_ = v; }

  // The last move touched something below.
  bool isGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return collisionFlags_; }
  // The last move's actual displacement over the delta time it ran in.
  Vector3 velocity() const { return velocity_; }

  ShapeDesc Describe() const override;
  static void Declare(Declaration<CharacterController>& d);

 private:
  float height_ = 2.0f;
  float radius_ = 0.5f;
  Vector3 center_ = Vector3::zero();
  float slopeLimit_ = 45.0f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.08f;
  float minMoveDistance_ = 0.001f;
  bool detectCollisions_ = true;
  bool enableOverlapRecovery_ = true;
  CollisionFlags collisionFlags_ = CollisionFlags::None;
  Vector3 velocity_ = Vector3::zero();
  float fallSpeed_ = 0.0f;  // SimpleMove's own gravity
};

}  // namespace engine
