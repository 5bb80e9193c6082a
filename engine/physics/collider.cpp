/*
 * Ties a collider's life to the physics world and hands that world a plain description of each
 * shape. The lifecycle calls and set_enabled funnel into Register and Unregister, and the proxy_
 * pointer marks whether the collider is in the world. Setters that alter the shape go through
 * ShapeChanged, which does nothing until there is a proxy. Queries such as bounds and Raycast also
 * work through the proxy, so they return empty results outside the world. The world is looked up
 * on each use and may be absent.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Covers a collider destroyed while still registered. It goes to the world directly, since a
// virtual call made here could no longer reach a subclass's Unregister.
Collider::~Collider() {
  if (proxy_)
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveCollider(*this);
}

void Collider::Register() {
  // The proxy_ test makes a repeated call harmless, and the enabled_ test lets LifecycleEnable
  // call this without checking the flag itself.
  if (proxy_ || !enabled_) return;
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddCollider(*this);
}

void Collider::Unregister() {
  if (!proxy_) return;
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveCollider(*this);
  // Cleared even when the world is already gone, so registered() turns false and the destructor
  // does not remove the collider twice.
  proxy_ = nullptr;
}

void Collider::LifecycleEnable() { Register(); }
void Collider::LifecycleDisable() { Unregister(); }
void Collider::LifecycleDestroy() { Unregister(); }

void Collider::set_enabled(bool v) {
  if (enabled_ == v) return;
  // Stored before the early return below, because Register reads it: a collider switched on while
  // its object is inactive joins later, through LifecycleEnable.
  enabled_ = v;
  GameObject* go = gameObjectPtr();
  if (!go || go->staged() || !go->activeInHierarchy() || !alive()) return;
  if (v) Register();
  else Unregister();
}

void Collider::set_isTrigger(bool v) {
  if (isTrigger_ == v) return;
  isTrigger_ = v;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (proxy_)
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->ColliderChanged(*this);
}

Bounds Collider::bounds() const {
  PhysicsWorld* w = PhysicsWorld::Get();
  return proxy_ && w ? w->BoundsOf(*proxy_) : Bounds();
}

Ref<Rigidbody> Collider::attachedRigidbody() const { return proxy_ ? Ref<Rigidbody>(proxy_->attached) : nullptr; }

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
  // Reset first, so a miss or an early return never leaves an earlier hit in the caller's
  // variable.
  hitInfo = RaycastHit();
  PhysicsWorld* w = PhysicsWorld::Get();
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (!proxy_ || !w || !(maxDistance > 0)) return false;
  return w->RaycastCollider(*proxy_, ray.origin(), ray.direction(), maxDistance, &hitInfo);
}

void Collider::Declare(Declaration<Collider>& d) {
  d.Field("enabled", &Collider::enabled_).Field("isTrigger", &Collider::isTrigger_);
}
ENGINE_REGISTER(Collider)

ShapeDesc BoxCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.center = center_;
  d.size = size_;
  return d;
}
void BoxCollider::Declare(Declaration<BoxCollider>& d) {
  d.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}
ENGINE_REGISTER(BoxCollider)

ShapeDesc SphereCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.center = center_;
  d.radius = radius_;
  return d;
}
void SphereCollider::Declare(Declaration<SphereCollider>& d) {
  d.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
}
ENGINE_REGISTER(SphereCollider)

ShapeDesc CapsuleCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}
void CapsuleCollider::Declare(Declaration<CapsuleCollider>& d) {
  d.Field("center", &CapsuleCollider::center_)
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}
ENGINE_REGISTER(CapsuleCollider)

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  // Both checks run before anything is stored, so a throw leaves the current mesh as it was. With
  // 3 vertices, the indices 0, 1, 2 pass, while an index of 3 or a list of 4 indices throws. Two
  // empty lists pass.
  if (triangles.size() % 3 != 0) throw ArgumentException("the triangle list is not a multiple of 3");
  for (int i : triangles)
    if (i < 0 || static_cast<size_t>(i) >= vertices.size())
      throw ArgumentException("a triangle index is outside the vertex list");
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  ShapeChanged();
}

ShapeDesc MeshCollider::Describe() const {
  ShapeDesc d;
  d.kind = convex_ ? ShapeDesc::Kind::ConvexMesh : ShapeDesc::Kind::Mesh;
  // These point at the collider's own lists instead of copying them, so the description must not
  // outlive the collider, and a later SetMesh changes what it refers to.
  d.vertices = &vertices_;
  d.triangles = &triangles_;
  return d;
}

void MeshCollider::Declare(Declaration<MeshCollider>& d) {
  d.Field("vertices", &MeshCollider::vertices_)
      .Field("triangles", &MeshCollider::triangles_)
      .Field("convex", &MeshCollider::convex_);
}
ENGINE_REGISTER(MeshCollider)

}  // namespace engine
