/*
 * Carries loose rigid bodies on a spring whose other end is an anchor placed by code. A pick casts
 * a ray from the camera, ties the anchor to the body it hits and starts a routine; that routine
 * moves the anchor every frame while dragHeld is set, then undoes its changes to the body and the
 * motor. The second component ties the same kind of spring to its own body at a point on a given
 * ray, without a routine.
 */
#include "game/player/rigidbody_mouse_drag.h"

#include <any>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "game/player/first_person_motor.h"

namespace game {

using engine::Ref;
using engine::Vector3;

Ref<engine::SpringJoint> DragSpring::CreateAnchor() {
  Ref<engine::GameObject> go = engine::GameObject::Create(kAnchorName);
  Ref<engine::Rigidbody> rb = go->AddComponent<engine::Rigidbody>();
  // A kinematic anchor is not moved by the spring's pull, so it stays where the code puts it and
  // the connected body does the moving.
  rb->set_isKinematic(true);
  rb->set_collisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
  return go->AddComponent<engine::SpringJoint>();
}

void DragSpring::Attach(engine::SpringJoint& joint, const Vector3& at, const Ref<engine::Rigidbody>& body) {
  // The anchor is moved before the body is connected, so a reused joint does not pull the new body
  // toward its previous place.
  joint.transform()->set_position(at);
  joint.set_anchor(Vector3::zero());
  joint.set_spring(kSpring);
  joint.set_damper(kDamper);
  joint.set_maxDistance(kMaxDistance);
  joint.set_connectedBody(body);
}

// ---- RigidbodyMouseDrag ---------------------------------------------------------------

void RigidbodyMouseDrag::Start() { motor = engine::FindObjectOfType<FirstPersonMotor>(); }

Ref<engine::Camera> RigidbodyMouseDrag::FindCamera() const {
  if (Ref<engine::Camera> own = GetComponent<engine::Camera>()) return own;
  return engine::Camera::main();
}

void RigidbodyMouseDrag::PickStep() {
  if (dragging || !dragHeld) return;
  const Ref<engine::Camera> cam = FindCamera();
  const engine::Transform& view = *cam->transform();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(view.position(), view.forward(), hit, kPickRayLength,
                                engine::LayerMask::GetMask({kPickLayer})))
    return;
  const Ref<engine::Rigidbody> body = hit.rigidbody();
  // A kinematic body would not answer the spring, so it is refused like a hit without a body.
  if (!body || body->isKinematic()) return;
  // One anchor serves all later drags and is made again only if the reference has become empty.
  if (!joint) joint = DragSpring::CreateAnchor();
  DragSpring::Attach(*joint, hit.point(), body);
  StartCoroutine(kDragRoutine, std::any(dragDistance));
}

engine::IEnumerator RigidbodyMouseDrag::DragRoutine(float distance) {
  // Keeps PickStep from starting a second routine, which would save the carried drag and walk
  // speed as if they were the originals.
  dragging = true;
  const float walkSpeedBefore = motor->walkSpeed;
  const Ref<engine::Rigidbody> body = joint->connectedBody();
  const float dragBefore = body->drag();
  const float angularDragBefore = body->angularDrag();
  body->set_drag(kCarriedDrag);
  body->set_angularDrag(kCarriedAngularDrag);
  const Ref<engine::Camera> cam = FindCamera();
  const int floorMask = engine::LayerMask::GetMask({kFloorLayer});
  while (dragHeld) {
    // Written again every frame, so a walk speed set elsewhere during the drag does not last.
    motor->walkSpeed = kCarryWalkSpeed;
    const engine::Transform& view = *cam->transform();
    // A miss leaves the hit record all zeros, so the band is then taken about height 0.
    engine::RaycastHit floor;
    engine::Physics::Raycast(view.position(), Vector3::down(), floor, kFloorRayLength, floorMask);
    Vector3 p = view.position() + view.forward().normalized() * distance;
    // A height outside the band on either side goes to its upper edge. Were the band 1 and the
    // floor at 0, heights of 1.5 and -1.2 would both become 1, while 0.4 would stay.
    if (std::fabs(floor.point().y - p.y) > kHeightBand) p.y = floor.point().y + kHeightBand;
    joint->transform()->set_position(p);
    co_yield nullptr;
  }
  // The body may have gone or been disconnected during the drag, so it is fetched again before its
  // drags are restored. The walk speed is put back either way.
  if (const Ref<engine::Rigidbody> held = joint->connectedBody()) {
    held->set_drag(dragBefore);
    held->set_angularDrag(angularDragBefore);
    joint->set_connectedBody(nullptr);
  }
  motor->walkSpeed = walkSpeedBefore;
  dragging = false;
}

void RigidbodyMouseDrag::Declare(engine::Declaration<RigidbodyMouseDrag>& d) {
  d.Field("dragHeld", &RigidbodyMouseDrag::dragHeld)
      .Field("dragDistance", &RigidbodyMouseDrag::dragDistance)
      .ReadOnly("dragging", &RigidbodyMouseDrag::dragging)
      .ReadOnly("motor", &RigidbodyMouseDrag::motor)
      .ReadOnly("joint", &RigidbodyMouseDrag::joint)
      .Routine(kDragRoutine, &RigidbodyMouseDrag::DragRoutine);
}
ENGINE_REGISTER(RigidbodyMouseDrag)

// ---- RigidbodyMouseDrag2 --------------------------------------------------------------

void RigidbodyMouseDrag2::Awake() { body = GetComponent<engine::Rigidbody>(); }

// The length of direction does not matter, since it is normalised after the scaling: (0, 0, 2)
// with a distance of 3 gives origin + (0, 0, 3).
Vector3 RigidbodyMouseDrag2::PointOnRay(const Vector3& origin, const Vector3& direction, float distance) {
  return origin + (direction * 100.0f).normalized() * distance;
}

// The point is not tested against any collider, so the spring can start away from the body's
// surface. Awake must have run to supply the body.
void RigidbodyMouseDrag2::AttachAt(const Vector3& origin, const Vector3& direction, float distance) {
  if (!joint) joint = DragSpring::CreateAnchor();
  DragSpring::Attach(*joint, PointOnRay(origin, direction, distance), body);
}

void RigidbodyMouseDrag2::Declare(engine::Declaration<RigidbodyMouseDrag2>& d) {
  d.ReadOnly("joint", &RigidbodyMouseDrag2::joint).ReadOnly("body", &RigidbodyMouseDrag2::body);
}
ENGINE_REGISTER(RigidbodyMouseDrag2)

}  // namespace game
