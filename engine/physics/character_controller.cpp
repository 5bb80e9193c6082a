/*
 * Moves a kinematic capsule through the Bullet world by sweeps instead of forces. Move hands the
 * motion to PhysicsWorld::MoveController, which first pushes the capsule out of overlaps, then
 * sweeps up, sideways and down, and writes the transform. The hits gathered on the way are
 * delivered to the object's receivers only after the flags and velocity are stored. SimpleMove
 * adds its own accumulated fall speed on top of Move. Both Bullet callbacks use Blocks to decide
 * what counts as an obstacle, so recovery and sweeps agree.
 */
#include "engine/physics/character_controller.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_messages.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Gap kept between the skin and what it touches, so the next sweep does not start in
// contact (Bullet's casts stop within 0.001 of a surface).
constexpr float kGap = 0.002f;
// Limits the sideways sweeps in one move; motion still left after the last one is dropped, which
// keeps a capsule in a tight corner from bouncing between walls.
constexpr int kSlideIterations = 4;

// `distance` is in world units along the sweep, and `proxy` is null unless `hit` is set.
struct SweepHit {
  bool hit = false;
  float distance = 0;
  Vector3 normal, point;
  ColliderProxy* proxy = nullptr;
};

// What a controller moves through: not itself, its own object, triggers, or what the
// collision matrix or an ignore pair lets it pass.
bool Blocks(const PhysicsWorld& w, const ColliderProxy& self, const ColliderProxy& p) {
  if (&p == &self || p.owner == self.owner || p.kind == ProxyKind::Trigger) return false;
  if (!LayerSettings::Collides(self.owner->layer(), p.owner->layer())) return false;
  return !w.IsIgnored(self.collider, p.collider);
}

// Keeps the nearest blocking hit of one sweep. `length` must be set beforehand, since Bullet
// reports hits as fractions: 0.25 of a 2 unit sweep is a distance of 0.5. needsCollision replaces
// Bullet's group and mask test, leaving layers and ignore pairs to Blocks.
struct ControllerSweep : public btCollisionWorld::ConvexResultCallback {
  const PhysicsWorld* world = nullptr;
  const ColliderProxy* self = nullptr;
  SweepHit best;
  float length = 0;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject) != self->object.get();
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int index = -1;
    // For a compound, Bullet passes the child's index in the triangle index field; it tells which
    // collider of the body was hit. Otherwise the index stays -1.
    if (r.m_hitCollisionObject->getCollisionShape()->isCompound() && r.m_localShapeInfo)
      index = r.m_localShapeInfo->m_triangleIndex;
    ColliderProxy* p = PhysicsWorld::ProxyOf(r.m_hitCollisionObject, index);
    // Returning the unchanged fraction leaves the sweep at its present reach, so a trigger or an
    // ignored collider cannot hide a wall behind it.
    if (!p || !Blocks(*world, *self, *p) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    best.hit = true;
    best.distance = static_cast<float>(r.m_hitFraction) * length;
    best.normal = FromBt(n);
    best.point = FromBt(r.m_hitPointLocal);
    best.proxy = p;
    return r.m_hitFraction;
  }
};

// Finds the deepest contact of the probe. Distances are negative in an overlap, and starting at
// -1e-4 makes mere touches and tiny overlaps count as none.
struct Penetration : public btCollisionWorld::ContactResultCallback {
  const PhysicsWorld* world = nullptr;
  const ColliderProxy* self = nullptr;
  const btCollisionObject* probe = nullptr;
  float deepest = -1e-4f;
  btVector3 push{0, 0, 0};
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject) != self->object.get();
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    const bool probeIsA = w0->getCollisionObject() == probe;
    ColliderProxy* p = PhysicsWorld::ProxyOfWrapper(probeIsA ? w1 : w0);
    if (!p || !Blocks(*world, *self, *p)) return 0;
    if (cp.getDistance() < deepest) {
      deepest = static_cast<float>(cp.getDistance());
      // Bullet may pass the pair in either order, and its normal points from B towards A. Negating
      // it when the probe is B makes `push` lead out of the obstacle in both cases.
      push = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
};

}  // namespace

// Needs a registered controller, since the proxy is dereferenced unchecked and its shape is taken
// to be a capsule; Move checks this first. `displacement` is the whole change of position, overlap
// recovery included, and `hits` come in the order up, side, down.
CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, const Vector3& motion, Vector3* displacement,
                                            std::vector<ControllerColliderHit>* hits) {
  ColliderProxy& self = *cc.proxy();
  auto* capsule = static_cast<btCapsuleShape*>(self.shape.get());
  const float skin = cc.skinWidth();
  // The skin thickens the radius while the straight part keeps its length. A radius of 0.5 and
  // half height of 0.5 with a skin of 0.08 sweeps a capsule 2.16 tall instead of 2. All sweeps use
  // an identity rotation, so it stays upright however the object is turned.
  btCapsuleShape sweepShape(capsule->getRadius() + skin, 2.0f * capsule->getHalfHeight());
  Transform* t = self.owner->transformPtr();
  const Vector3 objectStart = t->position();
  // The capsule's centre as the transform has it now, so a teleport is honoured.
  const Vector3 c0 = objectStart + t->rotation() * FromBt(self.localPose.getOrigin());
  const Vector3 up = Vector3::up();
  // The small tolerance lets a slope exactly at the limit pass. With a limit of 45 degrees the
  // bound is about 0.707, so a normal with y of 0.8 is walkable and one with 0.6 is not.
  const float cosLimit = std::cos(cc.slopeLimit() * Mathf::Deg2Rad) - 1e-5f;
  auto walkable = [&](const Vector3& n) { return n.y >= cosLimit; };

  // Returns no hit for a sweep too short to have a direction. The normal comes back with unit
  // length and turned against the motion, because `walkable` depends on the sign of its y.
  auto sweep = [&](const Vector3& from, const Vector3& to) {
    ControllerSweep cb;
    cb.world = this;
    cb.self = &self;
    cb.length = (to - from).magnitude();
    if (cb.length < 1e-7f) return cb.best;
    world_->convexSweepTest(&sweepShape, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                            btTransform(btQuaternion::getIdentity(), ToBt(to)), cb);
    if (cb.best.hit) {
      Vector3 dir = (to - from) / cb.length;
      Vector3 n = cb.best.normal.sqrMagnitude() > 1e-12f ? cb.best.normal.normalized() : -dir;
      if (Vector3::Dot(n, dir) > 0) n = -n;
      cb.best.normal = n;
    }
    return cb.best;
  };

  // Out of anything that moved into the capsule since the last move.
  Vector3 c = c0;
  if (cc.enableOverlapRecovery()) {
    btCollisionObject probe;
    probe.setCollisionShape(&sweepShape);
    // Each pass resolves only the deepest contact and then tests again, as leaving one obstacle
    // may press into another. A depth of 0.03 moves the capsule by 0.032, the depth plus the gap.
    for (int i = 0; i < 4; ++i) {
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(c)));
      Penetration pen;
      pen.world = this;
      pen.self = &self;
      pen.probe = &probe;
      world_->contactTest(&probe, pen);
      // With no contact past the threshold `push` is still zero and has no direction to normalise.
      if (pen.deepest >= -1e-4f) break;
      c += FromBt(pen.push.normalized()) * (-pen.deepest + kGap);
    }
  }

  // The outcome of one complete up, side and down pass. It is kept apart from the controller and
  // transform, so a lifted try can be thrown away and repeated from the same `c`, without leaving
  // its hits or flags behind.
  struct Attempt {
    Vector3 pos;
    CollisionFlags flags = CollisionFlags::None;
    std::vector<ControllerColliderHit> hits;
    bool lifted = false;
    bool steepGround = false;
  };
  const float vertical = motion.y;
  const Vector3 horizontal(motion.x, 0.0f, motion.z);
  auto record = [&](Attempt& a, const SweepHit& h, const Vector3& dir, float length) {
    a.hits.emplace_back(&cc, h.proxy->collider, h.point, h.normal, dir, length);
  };
  auto attempt = [&](bool allowLift) {
    Attempt a;
    a.pos = c;
    const bool moving = horizontal.sqrMagnitude() > 1e-12f;
    // Only a grounded controller moving sideways without rising is lifted. Lift and rise are
    // therefore never both above zero, and a jump gets no step help.
    const float lift = allowLift && cc.isGrounded() && vertical <= 0 && moving ? cc.stepOffset() : 0.0f;
    // Up: the motion's rise, then the step lift.
    float achievedLift = 0;
    const float rise = std::max(0.0f, vertical);
    if (rise + lift > 0) {
      SweepHit h = sweep(a.pos, a.pos + up * (rise + lift));
      float travel = h.hit ? std::max(0.0f, h.distance - kGap) : rise + lift;
      // The check on `rise` keeps a ceiling met by the step lift from being reported; it merely
      // shortens the lift. With a step offset of 0.3 and a ceiling at 0.102, the capsule goes up
      // 0.1.
      if (h.hit && travel < rise + 1e-6f && rise > 0) {
        a.flags |= CollisionFlags::Above;
        record(a, h, up, travel);
      }
      a.pos += up * travel;
      achievedLift = std::max(0.0f, travel - rise);
    }
    a.lifted = achievedLift > 0;
    // Side: slide along what is met; too steep counts as a wall.
    Vector3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && remaining.sqrMagnitude() > 1e-12f; ++i) {
      const float len = remaining.magnitude();
      const Vector3 dir = remaining / len;
      SweepHit h = sweep(a.pos, a.pos + remaining);
      if (!h.hit) {
        a.pos += remaining;
        break;
      }
      const float travel = std::max(0.0f, h.distance - kGap);
      a.pos += dir * travel;
      // Set for any surface met sideways, a walkable ramp included.
      a.flags |= CollisionFlags::Sides;
      record(a, h, dir, travel);
      Vector3 n = h.normal;
      // A walkable normal keeps its y, so the projection below turns the motion up the ramp. A
      // steep one is flattened into an upright wall, so sliding cannot climb it.
      if (!walkable(n)) {
        n.y = 0;
        // A surface facing straight down, such as a ceiling met while going up a ramp, leaves no
        // sideways direction to slide in.
        if (n.sqrMagnitude() < 1e-12f) break;
        n = n.normalized();
      }
      // Removes the part of the leftover motion that runs into the surface. With (0.6, 0, 0) left
      // at a wall whose normal is (-0.707, 0, 0.707), the next sweep is about (0.3, 0, 0.3).
      Vector3 rest = dir * (len - travel);
      remaining = rest - n * Vector3::Dot(rest, n);
    }
    // Down: the motion's fall plus the lift, stopping at the first contact.
    const float fall = std::max(0.0f, -vertical) + achievedLift;
    if (fall > 0) {
      SweepHit h = sweep(a.pos, a.pos - up * fall);
      if (h.hit) {
        const float travel = std::max(0.0f, h.distance - kGap);
        a.pos -= up * travel;
        a.flags |= CollisionFlags::Below;
        a.steepGround = !walkable(h.normal);
        record(a, h, -up, travel);
      } else {
        a.pos -= up * fall;
      }
    }
    return a;
  };

  Attempt result;
  // A motion below the minimum does no sweeps and reports no hits or flags, but the recovered
  // position is still applied.
  if (motion.magnitude() < cc.minMoveDistance()) {
    result.pos = c;
  } else {
    result = attempt(true);
    // The lift must not carry the capsule up a slope too steep to stand on.
    if (result.lifted && result.steepGround && result.pos.y > c.y + std::max(0.0f, vertical) + 1e-4f)
      result = attempt(false);
  }

  // Measured from the centre before recovery, and added to the object's position because the
  // centre may be offset from it.
  const Vector3 moved = result.pos - c0;
  t->set_position(objectStart + moved);
  PlaceStandalone(self);
  *displacement = moved;
  *hits = std::move(result.hits);
  return result.flags;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
  PhysicsWorld* w = PhysicsWorld::Get();
  if (!registered() || !w) {
    Debug::LogError("CharacterController.Move called on inactive controller", this);
    return CollisionFlags::None;
  }
  Vector3 moved;
  std::vector<ControllerColliderHit> hits;
  collisionFlags_ = w->MoveController(*this, motion, &moved, &hits);
  const float dt = Time::deltaTime();
  // Derived from the distance really covered, so a blocked controller shows a low speed whatever
  // motion was asked for. A zero time step gives zero instead of a division by zero.
  velocity_ = dt > 0 ? moved / dt : Vector3::zero();
  // After the move is made, as the engine calls them; a handler may destroy this object.
  Ref<GameObject> self = gameObject();
  for (auto& hit : hits) {
    if (!self) break;
    // Fetched again for each hit, since a handler may have changed the object's components.
    const auto receivers = w->ReceiversOf(*self);
    for (auto& receiver : *receivers) {
      const auto& comp = receiver.first;
      auto* pm = receiver.second;
      // An earlier handler may have destroyed the receiver or the collider that was hit.
      if (!comp || !hit.collider()) continue;
      auto* behaviour = ObjectAs<Behaviour>(comp.get());
      if (behaviour && !behaviour->isActiveAndEnabled()) continue;
      World::Guard(comp.get(), [&] { pm->OnControllerColliderHit(hit); });
    }
  }
  return collisionFlags_;
}

// Ignores speed.y. The fall speed restarts on the ground, yet gravity is added before the move, so
// a grounded controller still presses down and its downward sweep can find the floor. At gravity
// -9.81 and a step of 0.02 it is -0.196 at first and -0.392 after a second step in the air.
bool CharacterController::SimpleMove(const Vector3& speed) {
  const float dt = Time::deltaTime();
  if (isGrounded()) fallSpeed_ = 0;
  fallSpeed_ += Physics::gravity().y * dt;
  Move(Vector3(speed.x, fallSpeed_, speed.z) * dt);
  return isGrounded();
}

// Setting the present value returns before ShapeChanged, so repeated writes do not trigger it; the
// radius and centre setters work alike.
void CharacterController::set_height(float h) {
  if (h == height_) return;
  height_ = h;
  ShapeChanged();
}

void CharacterController::set_radius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

void CharacterController::set_center(const Vector3& c) {
  if (c.x == center_.x && c.y == center_.y && c.z == center_.z) return;
  center_ = c;
  ShapeChanged();
}

// Describes the bare capsule. The skin is left out because MoveController adds it to the radius on
// each move.
ShapeDesc CharacterController::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = height_;
  d.direction = 1;
  return d;
}

// Lists the configurable values only; the fall speed, velocity and collision flags are results of
// moving and are not declared.
void CharacterController::Declare(Declaration<CharacterController>& d) {
  d.Field("height", &CharacterController::height_)
      .Field("radius", &CharacterController::radius_)
      .Field("center", &CharacterController::center_)
      .Field("slopeLimit", &CharacterController::slopeLimit_)
      .Field("stepOffset", &CharacterController::stepOffset_)
      .Field("skinWidth", &CharacterController::skinWidth_)
      .Field("minMoveDistance", &CharacterController::minMoveDistance_)
      .Field("detectCollisions", &CharacterController::detectCollisions_)
      .Field("enableOverlapRecovery", &CharacterController::enableOverlapRecovery_);
}
ENGINE_REGISTER(CharacterController)

}  // namespace engine
