/*
 * Mirrors engine colliders and rigid bodies in a Bullet world, steps it, and turns the resulting
 * contacts into trigger and collision messages. Each registered collider or rigid body gets a
 * heap-allocated proxy that Bullet objects and shapes point back to, so a contact can be traced to
 * its component. Simulate sets the order of a step: transforms changed by others go into Bullet,
 * queued forces and targets are applied, Bullet steps, poses go back to the transforms, and
 * contacts are compared with the pairs of the previous step. Colliders under a body are merged
 * into that body's shape, while triggers, controllers and static colliders have collision objects
 * of their own. The last pose recorded in each proxy is what tells an outside move from one
 * written by the physics itself.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_messages.h"

namespace engine {

namespace {

// Contact points this far apart or farther do not count as touching when GatherAndSend builds its
// pairs.
constexpr float kContactOffset = 0.01f;
// These user indices tell Describe which proxy type an object's untyped user pointer holds, so
// they must be set together with the pointer.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// Unity-like sleeping: slower than about 0.1 units per second for 0.4 seconds.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.25f;
constexpr float kSleepTime = 0.4f;
// Bullet multiplies the two frictions; the engine averages them (0.6 by default).
const float kFriction = std::sqrt(0.6f);

bool RegisterService() {
  World::AddServiceFactory([](World& w) { return std::make_unique<PhysicsWorld>(w); });
  return true;
}
// Initialising this constant is what runs the registration during static initialisation; its value
// is not read, hence the attribute.
[[maybe_unused]] const bool kRegistered = RegisterService();

// Carries no scale, because BuildShape has already worked the scale into the shape and its local
// offset.
btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// An exact comparison with no tolerance, so even the smallest outside move is noticed. It uses ==,
// so 0 and -0 match, while a NaN never equals itself and counts as a move.
bool SameBits(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameBits(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// What the pair filter needs to know about one side.
struct Side {
  bool trigger = false;
  bool hasBody = false;
  bool dynamic = false;
  // Only a character controller can turn this off.
  bool detect = true;
  int layer = 0;
  // Null when no rigid body is involved, as for a static collider or a controller.
  const Rigidbody* rb = nullptr;
  const GameObject* go = nullptr;
  const ColliderProxy* proxy = nullptr;
  const BodyProxy* body = nullptr;
};

// Reads the user index first, because it decides which type the user pointer is cast to. An object
// with neither index comes back with a null go, which the pair filter rejects.
Side Describe(const btCollisionObject* o) {
  Side s;
  if (o->getUserIndex() == kBodyObject) {
    auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
    s.hasBody = true;
    s.dynamic = !b->rb->isKinematic();
    s.layer = b->owner->layer();
    s.rb = b->rb;
    s.go = b->owner;
    s.body = b;
  } else if (o->getUserIndex() == kColliderObject) {
    auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
    s.trigger = p->kind == ProxyKind::Trigger;
    // A controller counts as having a body although it has no Rigidbody, so it can set off a
    // trigger that has none either.
    s.hasBody = p->attached || p->kind == ProxyKind::Controller;
    s.layer = p->owner->layer();
    s.rb = p->attached;
    s.go = p->owner;
    s.proxy = p;
    if (p->kind == ProxyKind::Controller) s.detect = static_cast<CharacterController*>(p->collider)->detectCollisions();
  }
  return s;
}

}  // namespace

// Bullet asks this when two bounding boxes begin to overlap and then keeps the answer with the
// pair. A later change of layer or ignore list therefore has no effect until RefreshPairs
// re-inserts the objects.
struct PhysicsWorld::Filter : public btOverlapFilterCallback {
  PhysicsWorld* owner = nullptr;

  bool Ignored(const Side& a, const Side& b) const {
    // With nothing ignored, this returns before the part lists below are built for the candidate
    // pair.
    if (owner->ignored_.empty()) return false;
    auto parts = [](const Side& s) {
      std::vector<const Collider*> out;
      if (s.proxy) out.push_back(s.proxy->collider);
      if (s.body)
        for (auto* p : s.body->parts) out.push_back(p->collider);
      return out;
    };
    for (auto* x : parts(a))
      for (auto* y : parts(b))
        if (owner->IsIgnored(x, y)) return true;
    return false;
  }

  // A trigger pair needs a body on at least one side, and a solid pair needs a dynamic one. So a
  // kinematic body passes against a bodiless trigger but not against a static collider, and a
  // controller passes against a dynamic body but not against a wall.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    Side a = Describe(static_cast<btCollisionObject*>(p0->m_clientObject));
    Side b = Describe(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a.go || !b.go || !a.detect || !b.detect) return false;
    // Keeps a body from meeting triggers attached to itself. The null test on a.rb matters: two
    // colliders without a body both hold null and must not be taken for parts of the same one.
    if (a.go == b.go || (a.rb && a.rb == b.rb)) return false;
    if (!LayerSettings::Collides(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) {
      if (!a.hasBody && !b.hasBody) return false;
    } else if (!a.dynamic && !b.dynamic) {
      return false;
    }
    return !Ignored(a, b);
  }
};

// No Bullet world is made here; EnsureWorld makes it when the first collider or body is added or
// Simulate is called.
PhysicsWorld::PhysicsWorld(World&) {}

PhysicsWorld::~PhysicsWorld() {
  // Objects normally leave with their components; whatever is left goes before Bullet.
  for (auto& p : colliders_) {
    if (p->object && world_) world_->removeCollisionObject(p->object.get());
    // Components may outlive this service, so their back pointers are cleared before the proxies
    // are freed.
    p->collider->proxy_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->body && world_ && b->body->isInWorld()) world_->removeRigidBody(b->body.get());
    b->rb->proxy_ = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
  pairs_.clear();
  // Bullet's world holds plain pointers to the dispatcher, broadphase, solver and configuration,
  // so it is destroyed here while those members still exist.
  world_.reset();
}

PhysicsWorld* PhysicsWorld::Get() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<PhysicsWorld>() : nullptr;
}

// For callers that cannot go on without physics; Get returns null in the same situation.
PhysicsWorld& PhysicsWorld::Require() {
  PhysicsWorld* p = Get();
  if (!p) throw InvalidOperationException("no physics world is running");
  return *p;
}

// Safe to call repeatedly: after the first call it just returns the existing world. The current
// gravity is read at creation, which is why SetGravity may return early when there is no world
// yet.
btDiscreteDynamicsWorld* PhysicsWorld::EnsureWorld() {
  if (world_) return world_.get();
  // This is a global variable of Bullet, so it applies to every Bullet world in the process.
  gDeactivationTime = kSleepTime;
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  world_->setGravity(ToBt(Physics::gravity()));
  filter_ = std::make_unique<Filter>();
  filter_->owner = this;
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  return world_.get();
}

// ---- registration ----------------------------------------------------------------------

std::unique_ptr<btCollisionShape> PhysicsWorld::BuildShape(ColliderProxy& p) {
  // Scale is baked into the dimensions here, so a change of scale needs a new shape. Sizes use the
  // absolute scale, while centres and mesh vertices keep its sign. A null result means the
  // collider has no usable geometry; its proxy still stays registered.
  ShapeDesc d = p.collider->Describe();
  Transform* t = p.owner->transformPtr();
  const Vector3 s = t->lossyScale();
  const Vector3 as = Abs(s);
  p.scale = s;
  // With centre (0, 1, 0) and scale (1, -2, 1) the offset becomes (0, -2, 0): a mirrored object
  // has its collider on the mirrored side.
  p.localPose = btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(d.center, s)));
  p.mesh.reset();
  std::unique_ptr<btCollisionShape> shape;
  const float pi = Mathf::PI;
  switch (d.kind) {
    case ShapeDesc::Kind::Box: {
      // Size (1, 2, 1) at scale 2 gives half extents (1, 2, 1) and a volume of 16. The lower limit
      // keeps a zero size from making a degenerate box.
      Vector3 half = Vector3::Scale(Abs(d.size), as) * 0.5f;
      half = Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet's margin lies inside a box, so it must stay smaller than the thinnest half extent.
      // A half extent of 0.01 gets a margin of 0.005 rather than 0.04.
      box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
      p.volume = 8.0f * half.x * half.y * half.z;
      shape = std::move(box);
      break;
    }
    case ShapeDesc::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
      // becomes 1.5.
      float r = std::max(1e-4f, std::fabs(d.radius) * std::max({as.x, as.y, as.z}));
      shape = std::make_unique<btSphereShape>(r);
      p.volume = 4.0f / 3.0f * pi * r * r * r;
      break;
    }
    case ShapeDesc::Kind::Capsule: {
      // Directions 0, 1 and 2 are X, Y and Z; any other value falls back to Y.
      int axis = d.direction >= 0 && d.direction <= 2 ? d.direction : 1;
      float other = axis == 0 ? std::max(as.y, as.z) : axis == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y);
      float along = axis == 0 ? as.x : axis == 1 ? as.y : as.z;
      float r = std::max(1e-4f, std::fabs(d.radius) * other);
      // The height includes both caps, while Bullet wants the cylinder between them. Radius 0.5
      // and height 2 along Y at scale (1, 2, 1) give r = 0.5, h = 4 and cyl = 3. A height below
      // the diameter is raised to it, which leaves cyl = 0, a plain sphere.
      float h = std::max(std::fabs(d.height) * along, 2.0f * r);
      float cyl = h - 2.0f * r;
      if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cyl);
      else shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      p.volume = pi * r * r * cyl + 4.0f / 3.0f * pi * r * r * r;
      break;
    }
    case ShapeDesc::Kind::Mesh:
    case ShapeDesc::Kind::ConvexMesh: {
      // Describe has to supply both lists for the two mesh kinds, since they are dereferenced
      // without a test.
      const auto& verts = *d.vertices;
      const auto& tris = *d.triangles;
      Bounds box;
      bool first = true;
      for (auto& v : verts) {
        Vector3 sv = Vector3::Scale(v, s);
        if (first) box = Bounds(sv, Vector3::zero()), first = false;
        else box.Encapsulate(sv);
      }
      Vector3 sz = box.size();
      // The volume of the scaled bounding box stands in for that of the mesh. RebuildBody uses it
      // as a weight when it places the centre of mass.
      p.volume = sz.x * sz.y * sz.z;
      if (d.kind == ShapeDesc::Kind::ConvexMesh) {
        if (verts.empty()) break;
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box update, which recalcLocalAabb then does once for
        // all the points.
        for (auto& v : verts) hull->addPoint(ToBt(Vector3::Scale(v, s)), false);
        // A thin margin: rays and contacts should meet the hull itself, not a shell round it.
        hull->setMargin(0.001f);
        hull->recalcLocalAabb();
        shape = std::move(hull);
      } else {
        if (tris.size() < 3) break;
        // Scene data may hold any lists; a bad one must not read outside the vertices.
        bool valid = tris.size() % 3 == 0;
        for (int i : tris) valid = valid && i >= 0 && static_cast<size_t>(i) < verts.size();
        if (!valid) {
          Debug::LogError("MeshCollider: the triangle list does not index the vertex list; the mesh is left out.",
                          p.collider);
          break;
        }
        // The triangle shape refers to this mesh without copying it, so the proxy keeps the mesh
        // for as long as the shape is in use.
        p.mesh = std::make_unique<btTriangleMesh>();
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
          p.mesh->addTriangle(ToBt(Vector3::Scale(verts[static_cast<size_t>(tris[i])], s)),
                              ToBt(Vector3::Scale(verts[static_cast<size_t>(tris[i + 1])], s)),
                              ToBt(Vector3::Scale(verts[static_cast<size_t>(tris[i + 2])], s)));
        shape = std::make_unique<btBvhTriangleMeshShape>(p.mesh.get(), true);
      }
      break;
    }
  }
  // ProxyOf and ProxyOfWrapper find the collider through this pointer, also for a child inside a
  // compound. It stays valid because proxies live on the heap and do not move when the vector that
  // owns them grows.
  if (shape) shape->setUserPointer(&p);
  return shape;
}

// A body part follows its body's simulated pose, and a standalone collider follows its own object.
// With neither, as when no shape could be built, the pose is worked out from the transform.
btTransform PhysicsWorld::WorldPose(const ColliderProxy& p) const {
  if (p.kind == ProxyKind::BodyPart && p.body && p.body->body) return p.body->body->getWorldTransform() * p.childPose;
  if (p.object) return p.object->getWorldTransform();
  Transform* t = p.owner->transformPtr();
  return Pose(t->position(), t->rotation()) * p.localPose;
}

void PhysicsWorld::PlaceStandalone(ColliderProxy& p) {
  Transform* t = p.owner->transformPtr();
  // Recorded even when there is no Bullet object, so SyncTransforms does not treat the collider as
  // moved on each step.
  p.lastPosition = t->position();
  p.lastRotation = t->rotation();
  p.lastLayer = p.owner->layer();
  if (!p.object) return;
  btTransform pose;
  if (p.kind == ProxyKind::Controller) {
    // The controller's capsule stays upright whatever the object's rotation.
    btVector3 offset = quatRotate(ToBt(p.lastRotation), p.localPose.getOrigin());
    pose = btTransform(btQuaternion::getIdentity(), ToBt(p.lastPosition) + offset);
  } else {
    pose = Pose(p.lastPosition, p.lastRotation) * p.localPose;
  }
  p.object->setWorldTransform(pose);
  p.object->setInterpolationWorldTransform(pose);
  // When AddStandaloneObject calls this the object is not in the broadphase yet and has no handle;
  // adding it to the world then computes its bounding box.
  if (world_ && p.object->getBroadphaseHandle()) world_->updateSingleAabb(p.object.get());
}

// Handles the kinds that are not merged into a body. The proxy's kind and attached fields must be
// set before the call, because they decide the collision flags and the activation state.
void PhysicsWorld::AddStandaloneObject(ColliderProxy& p) {
  if (!p.shape) {
    PlaceStandalone(p);
    return;
  }
  p.object = std::make_unique<btCollisionObject>();
  p.object->setCollisionShape(p.shape.get());
  p.object->setUserPointer(&p);
  p.object->setUserIndex(kColliderObject);
  p.object->setFriction(kFriction);
  int flags = 0;
  switch (p.kind) {
    case ProxyKind::Trigger: flags = btCollisionObject::CF_NO_CONTACT_RESPONSE; break;
    case ProxyKind::Controller: flags = btCollisionObject::CF_KINEMATIC_OBJECT; break;
    default: flags = btCollisionObject::CF_STATIC_OBJECT; break;
  }
  // A trigger that belongs to a body moves with it and so is not marked static.
  if (p.kind == ProxyKind::Trigger && !p.attached) flags |= btCollisionObject::CF_STATIC_OBJECT;
  p.object->setCollisionFlags(flags);
  PlaceStandalone(p);
  // The group and mask values do no filtering here: with an overlap callback installed, Bullet's
  // pair cache asks that callback instead.
  world_->addCollisionObject(p.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Static things sleep so resting bodies cost nothing; moving ones never do.
  bool moves = p.kind == ProxyKind::Controller || p.attached;
  p.object->forceActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::RemoveStandaloneObject(ColliderProxy& p) {
  // Bullet keeps a plain pointer to the object, so it must leave the world before it is freed.
  if (p.object && world_) world_->removeCollisionObject(p.object.get());
  p.object.reset();
}

// Climbs from the collider's own object to the root and takes the nearest body that is already
// registered. The excluded one is skipped, which lets RemoveBody look for the next body further
// up.
BodyProxy* PhysicsWorld::FindBodyFor(const Collider& c, const Rigidbody* excluding) const {
  for (Transform* t = c.gameObjectPtr()->transformPtr(); t; t = t->parentPtr())
    for (auto& rb : t->gameObjectPtr()->GetComponents<Rigidbody>())
      if (rb.get() != excluding && rb->proxy_) return rb->proxy_;
  return nullptr;
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.proxy_) return;
  EnsureWorld();
  auto owned = std::make_unique<ColliderProxy>();
  ColliderProxy& p = *owned;
  p.collider = &c;
  p.owner = c.gameObjectPtr();
  c.proxy_ = &p;
  // The list takes ownership here, but the reference p stays good because only the unique_ptr
  // moves, not the proxy.
  colliders_.push_back(std::move(owned));
  p.shape = BuildShape(p);
  BodyProxy* body = nullptr;
  if (ObjectAs<CharacterController>(&c)) {
    p.kind = ProxyKind::Controller;
  } else {
    // Finds only bodies that are registered by now; when one is added above this collider later,
    // AddBody takes the collider over. Being a trigger outranks having a body, so a trigger keeps
    // its own object and just remembers the body in attached.
    body = FindBodyFor(c, nullptr);
    p.kind = c.isTrigger() ? ProxyKind::Trigger : body ? ProxyKind::BodyPart : ProxyKind::Static;
    p.attached = body ? body->rb : nullptr;
  }
  if (p.kind == ProxyKind::BodyPart) AttachToBody(p, *body);
  else AddStandaloneObject(p);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  // Forgetting the pairs first means that no Exit message is sent for a collider that is taken
  // out.
  DropPairsOf(&c);
  // The shape must be out of the body or the world before the erase below frees the proxy that
  // owns it.
  if (p->kind == ProxyKind::BodyPart) DetachFromBody(*p);
  else RemoveStandaloneObject(*p);
  c.proxy_ = nullptr;
  std::erase_if(colliders_, [p](const std::unique_ptr<ColliderProxy>& q) { return q.get() == p; });
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  // Rebuilt in place of the old one; its pairs stay, so no Exit/Enter for a resize.
  if (p->kind == ProxyKind::BodyPart) DetachFromBody(*p);
  else RemoveStandaloneObject(*p);
  c.proxy_ = nullptr;
  // This frees the proxy, so p must not be used afterwards. AddCollider then appends a new one,
  // which means the order and the addresses in colliders_ change.
  std::erase_if(colliders_, [p](const std::unique_ptr<ColliderProxy>& q) { return q.get() == p; });
  AddCollider(c);
}

void PhysicsWorld::AttachToBody(ColliderProxy& p, BodyProxy& b) {
  p.kind = ProxyKind::BodyPart;
  p.body = &b;
  p.attached = b.rb;
  b.parts.push_back(&p);
  // Shape, mass centre and inertia all depend on the full set of parts, so each attachment
  // rebuilds the whole body.
  RebuildBody(b);
}

// Leaves the proxy's kind as BodyPart, because both callers discard the proxy right afterwards.
void PhysicsWorld::DetachFromBody(ColliderProxy& p) {
  BodyProxy* b = p.body;
  p.body = nullptr;
  if (!b) return;
  std::erase(b->parts, &p);
  RebuildBody(*b);
}

void PhysicsWorld::InsertBodyObject(BodyProxy& b) {
  world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // A kinematic body must not fall asleep, since it is moved by targets and transforms rather than
  // by forces.
  if (b.rb->isKinematic()) b.body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::RemoveBodyObject(BodyProxy& b) {
  if (b.body && world_ && b.body->isInWorld()) world_->removeRigidBody(b.body.get());
}

// Recomputes everything Bullet knows about a body from its Rigidbody and parts. The body is out of
// the world while shape, mass and flags change, and goes back in at the end. The btRigidBody
// object itself is reused, and its velocity and sleep state are carried over.
void PhysicsWorld::RebuildBody(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  btVector3 v(0, 0, 0), w(0, 0, 0);
  bool existed = b.body != nullptr;
  bool wasSleeping = false;
  if (existed) {
    v = b.body->getLinearVelocity();
    w = b.body->getAngularVelocity();
    wasSleeping = !b.body->isActive() && !rb.isKinematic();
    RemoveBodyObject(b);
  }
  Transform* t = b.owner->transformPtr();
  const btTransform objPose = Pose(t->position(), t->rotation());
  const btTransform toObj = objPose.inverse();

  struct Part {
    ColliderProxy* p;
    btTransform pose;  // in the object's frame
  };
  std::vector<Part> parts;
  for (ColliderProxy* p : b.parts) {
    if (!p->shape) continue;
    // Bullet's triangle mesh shape cannot be used for a dynamic body, so such a part is left out
    // while the other parts stay.
    if (p->shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE && !rb.isKinematic()) {
      Debug::LogError("Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported; the mesh is left out.",
                      p->collider);
      continue;
    }
    if (p->owner == b.owner) {
      parts.push_back({p, p->localPose});  // exact: no round trip through the world
      continue;
    }
    Transform* pt = p->owner->transformPtr();
    parts.push_back({p, toObj * Pose(pt->position(), pt->rotation()) * p->localPose});
  }
  btVector3 com(0, 0, 0);
  float total = 0.0f;
  for (auto& part : parts) total += part.p->volume;
  // The mass centre is the average of the part origins weighted by volume: volume 1 at x = 0 and
  // volume 3 at x = 4 give x = 3. If all volumes are zero, as with flat meshes, each part counts
  // the same.
  for (auto& part : parts)
    com += part.pose.getOrigin() * (total > 0 ? part.p->volume / total : 1.0f / static_cast<float>(parts.size()));
  b.com = com;

  btCollisionShape* shape = nullptr;
  std::unique_ptr<btCollisionShape> compound;
  // A single unrotated part needs no compound. The mass centre then lies at that part's origin, so
  // an identity childPose is correct.
  const bool direct = parts.size() == 1 && parts[0].pose.getBasis() == btMatrix3x3::getIdentity();
  if (direct) {
    shape = parts[0].p->shape.get();
    parts[0].p->childPose = btTransform::getIdentity();
  } else {
    // Also covers a body without usable parts, which gets an empty compound because Bullet still
    // needs a shape.
    auto cs = std::make_unique<btCompoundShape>();
    for (auto& part : parts) {
      // Children are placed relative to the mass centre. In the example above, with the centre at
      // 3, the two parts end up at x = -3 and x = 1.
      btTransform child(part.pose.getBasis(), part.pose.getOrigin() - com);
      part.p->childPose = child;
      cs->addChildShape(child, part.p->shape.get());
    }
    shape = cs.get();
    compound = std::move(cs);
  }

  // Bullet takes zero mass to mean immovable, which is right for a kinematic body. A dynamic one
  // is held just above zero so that it does not turn static.
  const float mass = rb.isKinematic() ? 0.0f : std::max(rb.mass(), 1e-7f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) {
    // Without a shape to compute it from, the inertia is that of a solid unit cube, mass / 6 on
    // each axis; mass 6 gives 1.
    if (parts.empty()) inertia = btVector3(1, 1, 1) * (mass / 6.0f);
    else shape->calculateLocalInertia(mass, inertia);
  }
  // Bullet's body origin is the mass centre, not the object's origin. The same offset is added in
  // SyncBody and PreStep and taken off again in PostStep.
  const btTransform bodyPose = objPose * btTransform(btQuaternion::getIdentity(), com);
  if (!b.motion) b.motion = std::make_unique<btDefaultMotionState>(bodyPose);
  b.motion->setWorldTransform(bodyPose);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, b.motion.get(), shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
  }
  b.compound = std::move(compound);  // the old compound goes only now, after the swap
  btRigidBody& body = *b.body;
  body.updateInertiaTensor();
  body.setWorldTransform(bodyPose);
  body.setInterpolationWorldTransform(bodyPose);
  body.setUserPointer(&b);
  body.setUserIndex(kBodyObject);
  // Zero mass makes Bullet mark the body static, and a former kinematic flag would survive a
  // switch to dynamic. Both are cleared so that the Rigidbody alone decides.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // Without this flag, adding the body to the world would overwrite the gravity set on the next
  // line, and bodies with gravity turned off would fall.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rb.useGravity() && !rb.isKinematic() ? world_->getGravity() : btVector3(0, 0, 0));
  // Bullet's damping is off because PreStep applies drag itself.
  body.setDamping(0, 0);
  body.setFriction(kFriction);
  body.setRestitution(0);
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  const int c = static_cast<int>(rb.constraints());
  // Bits 2, 4 and 8 lock movement along X, Y and Z, and bits 16, 32 and 64 lock rotation about
  // them. A value of 66 gives linear factors (0, 1, 1) and angular factors (1, 1, 0).
  body.setLinearFactor(btVector3(c & 2 ? 0 : 1, c & 4 ? 0 : 1, c & 8 ? 0 : 1));
  body.setAngularFactor(btVector3(c & 16 ? 0 : 1, c & 32 ? 0 : 1, c & 64 ? 0 : 1));
  if (rb.collisionDetectionMode() != CollisionDetectionMode::Discrete && !parts.empty()) {
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 ext = (mx - mn) * 0.5f;
    float smallest = std::min({ext.x(), ext.y(), ext.z()});
    // Swept tests start once the motion in a step exceeds this distance. A smallest half extent of
    // 0.5 gives a threshold of 0.25 and a swept sphere of radius 0.2, which stays inside the
    // shape. A threshold of 0 switches the test off.
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.4f);
  } else {
    body.setCcdMotionThreshold(0);
  }
  if (!rb.isKinematic()) {
    // Multiplying by the factors removes leftover speed along axes that have just been locked.
    body.setLinearVelocity(v * body.getLinearFactor());
    body.setAngularVelocity(w * body.getAngularFactor());
  } else {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  InsertBodyObject(b);
  if (!rb.isKinematic()) {
    // A rebuild does not wake a body that was asleep; a new or active one starts awake.
    if (wasSleeping) body.forceActivationState(ISLAND_SLEEPING);
    else body.activate(true);
  }
  // The recorded pose must match the one given to Bullet, or the next SyncBody would treat the
  // body as teleported.
  b.lastPosition = t->position();
  b.lastRotation = t->rotation();
  b.lastLayer = b.owner->layer();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.proxy_) return;
  EnsureWorld();
  auto owned = std::make_unique<BodyProxy>();
  BodyProxy& b = *owned;
  b.rb = &rb;
  b.owner = rb.gameObjectPtr();
  // Set before the search below, because FindBodyFor only sees bodies that have a proxy.
  rb.proxy_ = &b;
  bodies_.push_back(std::move(owned));
  // Take over the colliders below that now belong to this body.
  std::vector<ColliderProxy*> mine;
  for (auto& c : b.owner->GetComponentsInChildren<Collider>(true)) {
    ColliderProxy* p = c->proxy_;
    // A collider with a nearer body between itself and this one stays with that body. Controllers
    // are not merged into bodies.
    if (!p || p->kind == ProxyKind::Controller || FindBodyFor(*c, nullptr) != &b) continue;
    mine.push_back(p);
  }
  for (ColliderProxy* p : mine) {
    if (p->kind == ProxyKind::Trigger) {
      // The object is made anew, since having a body changes its collision flags and which pairs
      // the filter lets through.
      p->attached = &rb;
      RemoveStandaloneObject(*p);
      AddStandaloneObject(*p);
      continue;
    }
    if (p->kind == ProxyKind::BodyPart) {
      BodyProxy* old = p->body;
      std::erase(old->parts, p);
      // The former body drops the shape before this one takes it over.
      RebuildBody(*old);
    } else {
      RemoveStandaloneObject(*p);
    }
    p->kind = ProxyKind::BodyPart;
    p->body = &b;
    p->attached = &rb;
    b.parts.push_back(p);
  }
  // The parts were linked by hand instead of through AttachToBody, so that one rebuild serves them
  // all.
  RebuildBody(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b) return;
  RemoveBodyObject(*b);
  rb.proxy_ = nullptr;
  // A copy, because the body's own list is cleared before the loop hands each part on. Attached
  // triggers are not in that list and are looked up separately.
  std::vector<ColliderProxy*> orphans = b->parts;
  for (auto& p : colliders_)
    if (p->kind == ProxyKind::Trigger && p->attached == &rb) orphans.push_back(p.get());
  b->parts.clear();
  for (ColliderProxy* p : orphans) {
    // A part goes to the next body up the hierarchy; when there is none, it stays in place as a
    // static collider.
    BodyProxy* next = FindBodyFor(*p->collider, &rb);
    if (p->kind == ProxyKind::Trigger) {
      p->attached = next ? next->rb : nullptr;
      RemoveStandaloneObject(*p);
      AddStandaloneObject(*p);
    } else if (next) {
      p->body = nullptr;
      AttachToBody(*p, *next);
    } else {
      p->kind = ProxyKind::Static;
      p->body = nullptr;
      p->attached = nullptr;
      AddStandaloneObject(*p);
    }
  }
  // The body object is freed last, once its parts have been given new owners.
  std::erase_if(bodies_, [b](const std::unique_ptr<BodyProxy>& q) { return q.get() == b; });
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
  if (rb.proxy_) RebuildBody(*rb.proxy_);
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  if (!world_) return;
  world_->setGravity(ToBt(g));
  for (auto& b : bodies_)
    if (b->body && b->rb->useGravity() && !b->rb->isKinematic()) {
      // Bodies carry the flag that disables world gravity, so the new value has to be given to
      // each of them. Waking them lets resting bodies react to it.
      b->body->setGravity(ToBt(g));
      b->body->activate(true);
    }
}

void PhysicsWorld::RefreshPairs() {
  if (!world_) return;
  // Re-inserting makes the broadphase test every pair against the filter again.
  for (auto& p : colliders_)
    if (p->object) {
      // Saved because taking the object out and adding it again may change its activation state.
      int state = p->object->getActivationState();
      world_->removeCollisionObject(p->object.get());
      world_->addCollisionObject(p->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      p->object->forceActivationState(state);
    }
  for (auto& b : bodies_)
    if (b->body && b->body->isInWorld()) {
      int state = b->body->getActivationState();
      world_->removeRigidBody(b->body.get());
      InsertBodyObject(*b);
      b->body->forceActivationState(state);
      // A sleeping body might otherwise go on resting on something it may no longer touch.
      if (!b->rb->isKinematic()) b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // The smaller ID goes first, so (7, 3) and (3, 7) name the same pair whichever way the caller
  // passes them. IsIgnored builds its key the same way.
  const std::pair<int, int> key(std::min(a.GetInstanceID(), b.GetInstanceID()),
                                std::max(a.GetInstanceID(), b.GetInstanceID()));
  bool changed = ignore ? ignored_.insert(key).second : ignored_.erase(key) > 0;
  // Refreshing re-inserts every object, so it is skipped when the list did not change.
  if (changed) RefreshPairs();
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
  if (ignored_.empty() || !a || !b) return false;
  const std::pair<int, int> key(std::min(a->GetInstanceID(), b->GetInstanceID()),
                                std::max(a->GetInstanceID(), b->GetInstanceID()));
  return ignored_.count(key) > 0;
}

// ---- stepping ----------------------------------------------------------------------

void PhysicsWorld::OnFixedStep() {
  // Before the first collider or body there is nothing to step; unlike this method, Simulate would
  // create the world.
  if (!world_) return;
  Simulate(Time::fixedDeltaTime());
}

void PhysicsWorld::SyncTransforms() {
  if (!world_) return;
  bool layersChanged = false;
  // ColliderChanged erases from colliders_ and appends to it, which would break the loop below, so
  // the rescaled colliders wait until it is done.
  std::vector<Collider*> rescaled;
  for (auto& up : colliders_) {
    ColliderProxy& p = *up;
    if (p.kind == ProxyKind::BodyPart) continue;
    Transform* t = p.owner->transformPtr();
    if (p.owner->layer() != p.lastLayer) layersChanged = true;
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    if (SameBits(pos, p.lastPosition) && SameBits(rot, p.lastRotation)) continue;
    if (!SameBits(t->lossyScale(), p.scale)) {
      rescaled.push_back(p.collider);
      continue;
    }
    PlaceStandalone(p);
  }
  for (Collider* c : rescaled) ColliderChanged(*c);
  for (auto& up : bodies_) {
    if (up->owner->layer() != up->lastLayer) layersChanged = true;
    SyncBody(*up);
  }
  if (layersChanged) {
    // All layers are recorded before the refresh, so one pass handles any number of changes and
    // the next step does not repeat it.
    for (auto& p : colliders_) p->lastLayer = p->owner->layer();
    for (auto& b : bodies_) b->lastLayer = b->owner->layer();
    RefreshPairs();
  }
}

void PhysicsWorld::SyncBody(BodyProxy& b) {
  if (!b.body) return;
  Transform* t = b.owner->transformPtr();
  Vector3 pos = t->position();
  Quaternion rot = t->rotation();
  // PostStep records the pose it writes, so a body moved by the simulation alone returns here.
  if (SameBits(pos, b.lastPosition) && SameBits(rot, b.lastRotation)) return;
  // Moved by its transform: a teleport, with no velocity of its own.
  btTransform pose = Pose(pos, rot) * btTransform(btQuaternion::getIdentity(), b.com);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  // The motion state has to agree as well, because Bullet takes a kinematic body's pose from it at
  // the next step.
  b.motion->setWorldTransform(pose);
  world_->updateSingleAabb(b.body.get());
  if (!b.rb->isKinematic()) b.body->activate(true);
  b.lastPosition = pos;
  b.lastRotation = rot;
}

// Turns what was queued since the last step into Bullet state. It must run after SyncTransforms,
// so that a teleport is in place before a target or force is applied.
void PhysicsWorld::PreStep(float dt) {
  for (auto& up : bodies_) {
    BodyProxy& b = *up;
    btRigidBody& body = *b.body;
    if (b.rb->isKinematic()) {
      // The target is a pose of the object, so the mass centre offset is added. Bullet derives the
      // velocity of a kinematic body from its old and new pose, so a target pushes other bodies,
      // and without one the body stands still.
      btTransform pose = b.hasTarget ? b.target * btTransform(btQuaternion::getIdentity(), b.com)
                                     : body.getWorldTransform();
      b.motion->setWorldTransform(pose);
      b.hasTarget = false;
      b.preStepVelocity = btVector3(0, 0, 0);
      continue;
    }
    const bool pushed = !b.force.isZero() || !b.torque.isZero() || !b.deltaV.isZero() || !b.deltaW.isZero();
    // Anything queued wakes the body; without that, a sleeping one would miss the block below and
    // lose its push.
    if (pushed) body.activate(true);
    if (body.isActive()) {
      if (!b.force.isZero()) body.applyCentralForce(b.force);
      if (!b.torque.isZero()) body.applyTorque(b.torque);
      // Velocity changes are multiplied by the factors here because setLinearVelocity does not
      // apply the axis locks.
      btVector3 v = body.getLinearVelocity() + b.deltaV * body.getLinearFactor();
      btVector3 w = body.getAngularVelocity() + b.deltaW * body.getAngularFactor();
      // Drag 2 with dt 0.02 keeps 0.96 of the speed. The limit at zero stops a large value, such
      // as drag 100, from reversing the motion.
      v *= std::max(0.0f, 1.0f - b.rb->drag() * dt);
      w *= std::max(0.0f, 1.0f - b.rb->angularDrag() * dt);
      body.setLinearVelocity(v);
      body.setAngularVelocity(w);
    }
    // Kept because the solver changes the velocity on impact, while collision messages report the
    // speed before it.
    b.preStepVelocity = body.getLinearVelocity();
    b.force = b.torque = b.deltaV = b.deltaW = btVector3(0, 0, 0);
  }
}

void PhysicsWorld::PostStep() {
  for (auto& up : bodies_) {
    BodyProxy& b = *up;
    btRigidBody& body = *b.body;
    const bool kinematic = b.rb->isKinematic();
    if (!kinematic) {
      btVector3 w = body.getAngularVelocity();
      const float maxW = b.rb->maxAngularVelocity();
      // Compares squares to avoid a root, and scales the vector so that the spin axis stays the
      // same.
      if (w.length2() > maxW * maxW) body.setAngularVelocity(w.normalized() * maxW);
    }
    // Undoes the mass centre offset to get back the pose of the object itself.
    const btTransform obj = body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
    Vector3 pos = FromBt(obj.getOrigin());
    Quaternion rot = FromBt(obj.getRotation());
    Transform* t = b.owner->transformPtr();
    if (SameBits(pos, b.lastPosition) && SameBits(rot, b.lastRotation)) continue;
    if (!kinematic && !body.isActive()) continue;
    t->SetPositionAndRotation(pos, rot);
    // Reads the pose back instead of storing pos and rot: going through a parent's transform may
    // alter the last bits, and SyncBody would then see a move that nobody made.
    b.lastPosition = t->position();
    b.lastRotation = t->rotation();
  }
}

void PhysicsWorld::Simulate(float dt) {
  EnsureWorld();
  // A step of zero or less changes nothing, but the world has been created by then.
  if (dt <= 0) return;
  SyncTransforms();
  PreStep(dt);
  // With zero substeps allowed, Bullet takes one step of exactly dt instead of dividing the time
  // into fixed steps of its own.
  world_->stepSimulation(dt, 0, dt);
  PostStep();
  GatherAndSend();
}

Vector3 PhysicsWorld::VelocityOf(const ColliderProxy& p) {
  if (p.kind == ProxyKind::Controller) return static_cast<CharacterController*>(p.collider)->velocity();
  const BodyProxy* b = p.body;
  if (!b && p.attached) b = p.attached->proxy_;
  if (!b || !b->body) return Vector3::zero();
  // Bullet computes a kinematic body's velocity during the step, so that one is read afterwards; a
  // dynamic body uses the value saved before its impact.
  return FromBt(b->rb->isKinematic() ? b->body->getLinearVelocity() : b->preStepVelocity);
}

// For a compound the contact's index picks the child, whose shape holds the proxy pointer. For any
// other shape the index is ignored. An index out of range gives null, and callers must expect
// that.
ColliderProxy* PhysicsWorld::ProxyOf(const btCollisionObject* obj, int childIndex) {
  if (!obj) return nullptr;
  const btCollisionShape* shape = obj->getCollisionShape();
  if (shape && shape->isCompound()) {
    auto* cs = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= cs->getNumChildShapes()) return nullptr;
    return static_cast<ColliderProxy*>(cs->getChildShape(childIndex)->getUserPointer());
  }
  return shape ? static_cast<ColliderProxy*>(shape->getUserPointer()) : nullptr;
}

// Climbs towards the outer shapes until one has a user pointer, because Bullet may wrap a
// temporary shape without one, such as a single mesh triangle.
ColliderProxy* PhysicsWorld::ProxyOfWrapper(const btCollisionObjectWrapper* wrap) {
  for (const btCollisionObjectWrapper* w = wrap; w; w = w->m_parent)
    if (void* u = w->getCollisionShape()->getUserPointer()) return static_cast<ColliderProxy*>(u);
  return nullptr;
}

// Collects the components of an object that take physics messages and caches the list. Callers
// hold a shared_ptr, so the list they walk stays alive even if the cache drops it while a handler
// runs.
std::shared_ptr<const PhysicsWorld::ReceiverList> PhysicsWorld::ReceiversOf(const GameObject& go) {
  return receivers_.Get(go, [](const GameObject& g, ReceiverList& list) {
    g.ForEachComponent<Component>([&](Component* c) {
      // The Ref shows whether the component still exists; the plain pointer beside it may be used
      // only after that check.
      if (auto* pm = dynamic_cast<PhysicsMessages*>(c)) list.emplace_back(Ref<Component>(c), pm);
      return true;
    });
  });
}

void PhysicsWorld::OnObjectDestroyed(Object& obj) {
  if (auto* go = ObjectAs<GameObject>(&obj)) receivers_.Forget(go);
}

void PhysicsWorld::DropPairsOf(const Collider* c) {
  const int id = c->GetInstanceID();
  std::erase_if(pairs_, [id](const auto& kv) { return kv.first.a == id || kv.first.b == id; });
}

namespace {

enum class Phase { Enter, Stay, Exit };

// The message receivers of one side: the collider's object, then the body's object.
struct SideReceivers {
  std::shared_ptr<const PhysicsWorld::ReceiverList> own, body;
  bool empty() const { return own->empty() && (!body || body->empty()); }
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (auto& r : *own) fn(r);
    if (body)
      for (auto& r : *body) fn(r);
  }
};

SideReceivers ReceiversOfSide(PhysicsWorld& w, Collider& c) {
  SideReceivers side{w.ReceiversOf(*c.gameObjectPtr()), nullptr};
  Ref<Rigidbody> rb = c.attachedRigidbody();
  // The body's list is added only when the body sits on another object; otherwise the same
  // components would get each message twice.
  if (rb && rb->gameObjectPtr() != c.gameObjectPtr()) side.body = w.ReceiversOf(*rb->gameObjectPtr());
  return side;
}

}  // namespace

// Collects the pairs touching now and compares them with pairs_ from the previous step: new ones
// give Enter, continuing ones Stay, missing ones Exit. Messages go out last, because handlers may
// change the world.
void PhysicsWorld::GatherAndSend() {
  std::map<PairKey, Pair> current;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // One manifold holds the points of one pair of shapes (a compound has one per child).
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderProxy* p0 = ProxyOf(o0, first.m_index0);
    ColliderProxy* p1 = ProxyOf(o1, first.m_index1);
    if (!p0 || !p1 || p0 == p1 || IsIgnored(p0->collider, p1->collider)) continue;
    // Bullet may report a pair in either order, so the lower ID is made side A. IDs 12 and 5 are
    // swapped and give the key {5, 12}, which matches the key of earlier steps.
    const bool swap = p0->collider->GetInstanceID() > p1->collider->GetInstanceID();
    ColliderProxy* pa = swap ? p1 : p0;
    ColliderProxy* pb = swap ? p0 : p1;
    const PairKey key{pa->collider->GetInstanceID(), pb->collider->GetInstanceID()};
    const bool resting = !o0->isActive() && !o1->isActive();
    if (resting) {
      // Nothing moved: the pair stays as it was, and no Stay is sent.
      auto old = pairs_.find(key);
      if (old != pairs_.end()) {
        // The old pair is moved only if the key is not there yet, so a second manifold of the same
        // two colliders leaves the first entry alone.
        auto [it, fresh] = current.try_emplace(key, std::move(old->second));
        if (fresh) it->second.resting = true;
        continue;
      }
    }
    Pair* pr = nullptr;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Bullet keeps points for shapes that are close but apart. A distance of 0.015 is skipped,
      // while 0.004 and a penetration of -0.02 both count.
      if (pt.getDistance() >= kContactOffset) continue;
      // The pair is created at the first point that counts, so a manifold with only distant points
      // does not cause an Enter. Further manifolds of the same pair add their points to the one
      // entry.
      if (!pr) {
        auto [it, fresh] = current.try_emplace(key);
        pr = &it->second;
        if (fresh) {
          pr->a = Ref<Collider>(pa->collider);
          pr->b = Ref<Collider>(pb->collider);
          pr->trigger = pa->kind == ProxyKind::Trigger || pb->kind == ProxyKind::Trigger;
          pr->resting = resting;
          pr->velocityA = VelocityOf(*pa);
          pr->velocityB = VelocityOf(*pb);
        }
      }
      btManifoldPoint copy = pt;
      if (swap) {
        std::swap(copy.m_positionWorldOnA, copy.m_positionWorldOnB);
        // The normal points from B towards A, so swapping the sides must turn it round too.
        copy.m_normalWorldOnB = -copy.m_normalWorldOnB;
      }
      pr->points.push_back(copy);
    }
  }

  struct Event {
    Phase phase;
    Pair pair;
  };
  std::vector<Event> triggers, collisions;
  // Each event takes a copy of its pair, so sending does not depend on pairs_, which handlers may
  // change by removing colliders.
  for (auto& [key, pr] : current) {
    auto old = pairs_.find(key);
    if (old == pairs_.end()) (pr.trigger ? triggers : collisions).push_back({Phase::Enter, pr});
    else if (!pr.resting) (pr.trigger ? triggers : collisions).push_back({Phase::Stay, pr});
  }
  for (auto& [key, pr] : pairs_)
    if (!current.count(key)) {
      Pair gone = pr;
      // An Exit reports no contacts and no impulse, as the colliders no longer touch.
      gone.points.clear();
      (gone.trigger ? triggers : collisions).push_back({Phase::Exit, std::move(gone)});
    }
  // Stored before any message goes out, so a handler that removes a collider edits the new state
  // and not one about to be overwritten.
  pairs_ = std::move(current);

  auto sendTrigger = [this](const Event& e, const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other) return;
    ReceiversOfSide(*this, *self).ForEach([&](const auto& r) {
      Component* comp = r.first.get();
      Collider* o = other.get();
      // Checked again for each receiver, because an earlier handler may have destroyed either
      // side.
      if (!comp || !o) return;
      PhysicsMessages* pm = r.second;
      World::Guard(comp, [&] {
        switch (e.phase) {
          case Phase::Enter: pm->OnTriggerEnter(*o); break;
          case Phase::Stay: pm->OnTriggerStay(*o); break;
          case Phase::Exit: pm->OnTriggerExit(*o); break;
        }
      });
    });
  };
  auto sendCollision = [this](const Event& e, const Ref<Collider>& self, const Ref<Collider>& other, bool selfIsA) {
    if (!self || !other) return;
    const SideReceivers receivers = ReceiversOfSide(*this, *self);
    // Building the contact list is skipped when nobody on this side listens.
    if (receivers.empty()) return;
    std::vector<ContactPoint> contacts;
    Vector3 impulse = Vector3::zero();
    for (auto& pt : e.pair.points) {
      // Each side gets normals that point towards itself: side A uses the stored direction and
      // side B the opposite one.
      Vector3 n = FromBt(pt.m_normalWorldOnB) * (selfIsA ? 1.0f : -1.0f);
      // The contact is reported halfway between the two surface points: heights 0 and -0.02 give
      // -0.01.
      Vector3 at = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
      contacts.emplace_back(at, n, self.get(), other.get(), static_cast<float>(pt.getDistance()));
      impulse += n * static_cast<float>(pt.getAppliedImpulse());
    }
    Vector3 vSelf = selfIsA ? e.pair.velocityA : e.pair.velocityB;
    Vector3 vOther = selfIsA ? e.pair.velocityB : e.pair.velocityA;
    // Relative velocity is the other side's minus one's own: falling at (0, -3, 0) onto something
    // still reports (0, 3, 0).
    Collision collision(other.get(), vOther - vSelf, impulse, std::move(contacts));
    receivers.ForEach([&](const auto& r) {
      Component* comp = r.first.get();
      if (!comp || !other) return;
      PhysicsMessages* pm = r.second;
      World::Guard(comp, [&] {
        switch (e.phase) {
          case Phase::Enter: pm->OnCollisionEnter(collision); break;
          case Phase::Stay: pm->OnCollisionStay(collision); break;
          case Phase::Exit: pm->OnCollisionExit(collision); break;
        }
      });
    });
  };
  // All trigger messages go out before the first collision message, and within a pair side A is
  // told before side B.
  for (auto& e : triggers) {
    sendTrigger(e, e.pair.a, e.pair.b);
    sendTrigger(e, e.pair.b, e.pair.a);
  }
  for (auto& e : collisions) {
    sendCollision(e, e.pair.a, e.pair.b, true);
    sendCollision(e, e.pair.b, e.pair.a, false);
  }
}

}  // namespace engine
