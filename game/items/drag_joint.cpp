/*
 * Attach casts a ray, places a kinematic anchor along it and ties the body to that anchor with a
 * spring; a delayed Release unties it. The anchor and its joint are made on the first hit and
 * reused afterwards.
 */
#include "game/items/drag_joint.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"

namespace game {

using engine::Vector3;

void DragJoint::Start() { body = GetComponent<engine::Rigidbody>(); }

void DragJoint::Attach(const Vector3& origin, const Vector3& direction, float reach, const Vector3& target) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(origin, direction, hit, kRayLength, engine::LayerMask::GetMask({kRayLayers[0], kRayLayers[1]})))
    return;
  if (!joint) {
    auto anchor = engine::GameObject::Create(kAnchorName);
    auto anchorBody = anchor->AddComponent<engine::Rigidbody>();
    anchorBody->set_isKinematic(true);
    anchorBody->set_collisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    joint = anchor->AddComponent<engine::SpringJoint>();
    joint->set_autoConfigureConnectedAnchor(false);
  }
  const float toTarget = Vector3::Distance(origin, target);
  // A wall short of the full reach stops the anchor at the wall.
  if (Vector3::Distance(origin, hit.point()) < toTarget + reach) reach = Vector3::Distance(target, hit.point());
  // With the target 3 away and a reach of 2, the anchor sits 5 along the ray. A wall at 4, in line
  // with the target, cuts the reach to 1 and the anchor sits at 4.
  joint->transform()->set_position(origin + direction.normalized() * (toTarget + reach));
  joint->set_connectedBody(body);
  // The string must match the name given in Declare. Release only clears the connected body, so
  // the joint stays for the next Attach.
  Invoke("Release", kHoldSeconds);
}

void DragJoint::Release() { joint->set_connectedBody(nullptr); }

void DragJoint::Declare(engine::Declaration<DragJoint>& d) {
  d.Field("joint", &DragJoint::joint).Field("body", &DragJoint::body).Method("Release", &DragJoint::Release);
}

ENGINE_REGISTER(DragJoint)

}  // namespace game
