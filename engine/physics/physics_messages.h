#pragma once
// The physics messages. A component that wants them derives from PhysicsMessages beside
// its engine base class and overrides the ones it needs:
//
//   class Door : public engine::MonoBehaviour, public engine::PhysicsMessages {
//     void OnTriggerEnter(engine::Collider& other) override;
//   };
//
// Delivery, as the engine does it:
// - After each physics step (inside the fixed step, after FixedUpdate), trigger messages
//   first, then collision messages, each pair once per step: Enter when the pair begins
//   to touch (closer than the contact offset, 0.01), Stay on every later step while it
//   touches (not while both sides sleep or are static), Exit when it stops.
// - Both sides of a pair get the message: every component of the collider's object, and,
//   when the collider belongs to a rigid body on another object, every component of the
//   body's object too. Disabled behaviours get them as well (they may enable themselves).
// - Triggers report a pair when at least one side has a rigid body or is a character
//   controller; collisions need at least one non-kinematic body on either side.
// - OnControllerColliderHit goes to the enabled components of the controller's own
//   object, once per contact, while CharacterController::Move runs (after the move has
//   been made); a disabled motor hears nothing of moves others make.
// - A collider that is disabled or destroyed drops its pairs without Exit messages.
// A failure thrown by a handler is logged and the remaining messages still go out.
namespace engine {

class Collider;
class Collision;
class ControllerColliderHit;

class PhysicsMessages {
 public:
  virtual ~PhysicsMessages() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
};

// The pointer-over message, for components that derive from PointerMessages beside their
// engine base class. Once per frame, after the fixed steps and the pending Starts and
// before Update, a ray from the main camera through the mouse position (the camera's
// culling mask without Ignore Raycast, triggers as Physics::queriesHitTriggers says)
// finds the first collider under the mouse; OnMouseOver goes to every component of that
// collider's object, disabled behaviours too, while the object is active. Without a main
// camera, with the mouse outside its viewport, or while no receiver exists anywhere,
// nothing is cast. A thrown failure is
// logged and the other receivers still hear it.
class PointerMessages {
 public:
  PointerMessages() { ++live_; }
  PointerMessages(const PointerMessages&) { ++live_; }
  PointerMessages& operator=(const PointerMessages&) = default;
  virtual ~PointerMessages() { --live_; }
  virtual void OnMouseOver() = 0;
  // Receivers in existence; the frame casts no ray while there are none.
  static int live() { return live_; }

 private:
  static inline int live_ = 0;
};

}  // namespace engine
