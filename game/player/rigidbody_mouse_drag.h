#pragma once
// Carrying rigid bodies on a spring joint whose anchor object the tool places; the
// physics world moves the bodies.
//
// RigidbodyMouseDrag: while dragHeld is set, the non-kinematic body straight ahead of the
// view (a ray along the camera's forward direction against the pick layer) hangs at
// dragDistance in front of the camera, kept within kHeightBand of the floor found below
// the camera, and the player's motor walks at kCarryWalkSpeed. Clearing dragHeld lets go.
// RigidbodyMouseDrag2 hangs its own body at a point along a ray a caller gives.
//
// The anchor object (a kinematic body with a spring joint) is made on first use and kept.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/camera.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class FirstPersonMotor;

// The spring every drag hangs a body on.
struct DragSpring {
  static constexpr const char* kAnchorName = "Drag Anchor";
  static constexpr float kSpring = 50.0f;
  static constexpr float kDamper = 5.0f;
  static constexpr float kMaxDistance = 0.0f;

  // A new anchor object: kinematic, continuous-speculative, with its joint.
  static engine::Ref<engine::SpringJoint> CreateAnchor();
  // Moves the anchor object to `at` and hangs `body` on the joint there.
  static void Attach(engine::SpringJoint& joint, const engine::Vector3& at, const engine::Ref<engine::Rigidbody>& body);
};

class RigidbodyMouseDrag : public engine::MonoBehaviour {
  ENGINE_OBJECT(RigidbodyMouseDrag, engine::MonoBehaviour)

 public:
  static constexpr const char* kPickLayer = "Pickable";
  static constexpr const char* kFloorLayer = "Floor";
  static constexpr const char* kDragRoutine = "DragRoutine";
  static constexpr float kCarriedDrag = 10.0f;
  static constexpr float kCarriedAngularDrag = 5.0f;
  static constexpr float kPickRayLength = 100.0f;
  static constexpr float kFloorRayLength = 10.0f;
  static constexpr float kHeightBand = 1.2f;
  static constexpr float kCarryWalkSpeed = 2.0f;

  engine::Ref<FirstPersonMotor> motor;
  engine::Ref<engine::SpringJoint> joint;
  bool dragHeld = false;
  bool dragging = false;
  float dragDistance = 1.0f;

  void Start() override;
  void Update() override { PickStep(); }

  void PickStep();
  engine::IEnumerator DragRoutine(float distance);
  engine::Ref<engine::Camera> FindCamera() const;

  static void Declare(engine::Declaration<RigidbodyMouseDrag>& d);
};

class RigidbodyMouseDrag2 : public engine::MonoBehaviour {
  ENGINE_OBJECT(RigidbodyMouseDrag2, engine::MonoBehaviour)

 public:
  engine::Ref<engine::SpringJoint> joint;
  engine::Ref<engine::Rigidbody> body;

  void Awake() override;
  void AttachAt(const engine::Vector3& origin, const engine::Vector3& direction, float distance);
  static engine::Vector3 PointOnRay(const engine::Vector3& origin, const engine::Vector3& direction, float distance);

  static void Declare(engine::Declaration<RigidbodyMouseDrag2>& d);
};

}  // namespace game
