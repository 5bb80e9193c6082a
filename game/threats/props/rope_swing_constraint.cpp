/*
 * Holds a body at a fixed distance from an anchor, and builds whole chains of such bodies for a
 * hierarchy of bones. The builder's Start makes one proxy for each descendant, keeps it outside
 * the hierarchy and ties it to the parent bone, not to the parent's proxy. After that the physics
 * steps move the proxies and Update copies them back onto the bones, which are in turn the anchors
 * of the next step. The lists proxies and bones pair up by index.
 */
#include "game/threats/props/rope_swing_constraint.h"

#include <utility>

#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace game {

using engine::Ref;
using engine::Vector3;

void RopeSwingConstraint::Awake() { body = GetComponent<engine::Rigidbody>(); }

void RopeSwingConstraint::Start() {
  if (measureOnStart && anchor) ropeLength = Vector3::Distance(body->position(), anchor->position());
}

void RopeSwingConstraint::FixedUpdate() {
  if (!anchor) return;
  // d points from the anchor to the body. The correction works both ways: with ropeLength 2, a
  // body 3 away moves 1 inward and a body 1.5 away moves 0.5 outward, so the rope behaves like a
  // rod.
  const Vector3 d = body->position() - anchor->position();
  // normalized() of a zero offset is zero, so a body on its anchor stays put.
  body->set_position(body->position() + d.normalized() * (ropeLength - d.magnitude()));
  Vector3 u = body->velocity() + engine::Physics::gravity() * gravityScale;
  const float len2 = d.sqrMagnitude();
  // Taking out the projection on d leaves only the swing across the rope. The guard avoids
  // dividing by zero when the body sits on its anchor.
  if (len2 >= engine::Mathf::Epsilon) u = u - d * (Vector3::Dot(u, d) / len2);
  // Dividing keeps a positive damping, however large, from reversing the velocity: 5 with a step
  // of 0.02 s divides it by 1.1.
  body->set_velocity(u / (1 + engine::Time::fixedDeltaTime() * damping));
}

void RopeSwingConstraint::Declare(engine::Declaration<RopeSwingConstraint>& d) {
  d.Field("anchor", &RopeSwingConstraint::anchor)
      .Field("measureOnStart", &RopeSwingConstraint::measureOnStart)
      .Field("ropeLength", &RopeSwingConstraint::ropeLength)
      .Field("gravityScale", &RopeSwingConstraint::gravityScale)
      .Field("damping", &RopeSwingConstraint::damping)
      .Field("body", &RopeSwingConstraint::body);
}

ENGINE_REGISTER(RopeSwingConstraint)

void PhysicsChainBuilder::Start() {
  if (!proxyRoot) proxyRoot = engine::GameObject::Create(kProxyRootName);
  proxies.clear();
  bones.clear();
  // Depth-first, each child's proxy before its own children; a stack, not recursion.
  std::vector<std::pair<engine::Transform*, size_t>> stack{{transform().get(), 0}};
  while (!stack.empty()) {
    auto& [parent, next] = stack.back();
    if (next >= parent->children().size()) {
      stack.pop_back();
      continue;
    }
    // next must advance before emplace_back, which may reallocate the stack and leave parent and
    // next dangling.
    engine::Transform* child = parent->children()[next++];
    BuildProxy(*child, *parent);
    stack.emplace_back(child, 0);
  }
}

void PhysicsChainBuilder::BuildProxy(engine::Transform& bone, engine::Transform& parent) {
  Ref<engine::GameObject> proxy = engine::GameObject::Create(bone.name());
  proxy->transform()->SetParent(proxyRoot->transform());
  Ref<engine::Rigidbody> rb = proxy->AddComponent<engine::Rigidbody>();
  rb->set_useGravity(true);
  rb->set_isKinematic(false);
  rb->set_constraints(engine::RigidbodyConstraints::FreezeRotation);
  rb->set_mass(mass);
  Ref<engine::SphereCollider> sphere = proxy->AddComponent<engine::SphereCollider>();
  sphere->set_center(Vector3::zero());
  sphere->set_radius(radius);
  Ref<RopeSwingConstraint> rope = proxy->AddComponent<RopeSwingConstraint>();
  rope->anchor = Ref<engine::Transform>(&parent);
  // The length is set from the bones just below, so the constraint's own Start must not measure it
  // again.
  rope->measureOnStart = false;
  rope->ropeLength = Vector3::Distance(parent.position(), bone.position());
  rope->gravityScale = chainGravityScale;
  rope->damping = chainDamping;
  proxies.push_back(proxy->transform());
  bones.emplace_back(&bone);
}

void PhysicsChainBuilder::Update() {
  const engine::Quaternion offset = engine::Quaternion::Euler(rotationOffset);
  for (size_t i = 0; i < proxies.size() && i < bones.size(); ++i) {
    if (!proxies[i] || !bones[i]) continue;
    // Parents come before their children in the lists. In the other order, moving a parent would
    // carry along children that had already been placed.
    bones[i]->set_position(proxies[i]->position() + positionOffset);
    bones[i]->set_rotation(proxies[i]->rotation() * offset);
  }
}

void PhysicsChainBuilder::Declare(engine::Declaration<PhysicsChainBuilder>& d) {
  d.Field("mass", &PhysicsChainBuilder::mass)
      .Field("radius", &PhysicsChainBuilder::radius)
      .Field("chainGravityScale", &PhysicsChainBuilder::chainGravityScale)
      .Field("chainDamping", &PhysicsChainBuilder::chainDamping)
      .Field("rotationOffset", &PhysicsChainBuilder::rotationOffset)
      .Field("positionOffset", &PhysicsChainBuilder::positionOffset)
      .ReadOnly("proxies", &PhysicsChainBuilder::proxies)
      .ReadOnly("bones", &PhysicsChainBuilder::bones);
}

ENGINE_REGISTER(PhysicsChainBuilder)

}  // namespace game
