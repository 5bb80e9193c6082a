// Scene queries of the physics world: rays against the shapes themselves (exact for
// boxes, spheres and capsules), sweeps and overlaps through Bullet.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Ranges may be infinite, but Bullet needs finite end points, so rays and sweeps handed to it are
// cut to these lengths.
constexpr float kFarRay = 1e6f;
constexpr float kFarSweep = 1e4f;

bool PassesFilter(const ColliderProxy& p, int layerMask, QueryTriggerInteraction q) {
  // The cast makes the shift bring in zeros for negative masks such as -1. With the mask ~4, layer
  // 2 gives bit 0 and is refused.
  if (!((static_cast<unsigned>(layerMask) >> p.owner->layer()) & 1u)) return false;
  if (p.kind == ProxyKind::Trigger && !PhysicsWorld::HitsTriggers(q)) return false;
  return true;
}

// Entry distance of a ray into a box (half extents h, local space); false when it misses
// or starts inside.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
  // Intersects the ray's intervals between the three pairs of faces; the latest entry wins. From
  // (-5,0,0) along +X into half extents of 1, X gives 4 to 6 while Y and Z set no limit, so t is 4
  // and the normal is (-1,0,0).
  float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them: it misses unless it already runs between
    // them. This also avoids dividing by zero.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    // Moving in the positive direction, the ray enters by the low face, whose normal is negative;
    // the swap below handles the other direction.
    float s = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // A negative entry means that the ray starts inside or that the box lies behind it.
  if (axis < 0 || tmin < 0) return false;
  t = tmin;
  n = btVector3(0, 0, 0);
  n[axis] = sign;
  return true;
}

// Entry distance into a sphere; false when it misses or starts inside.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t) {
  // Needs a unit direction, which drops the quadratic's leading factor. From (-5,0,0) along +X
  // with radius 1 at the origin: b is -5, cc is 24, disc is 1 and the entry distance is 4.
  btVector3 oc = o - c;
  float b = oc.dot(d);
  float cc = oc.dot(oc) - r * r;
  if (cc < 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  float root = -b - std::sqrt(disc);
  // Starts inside are already gone, so a negative root means the sphere is behind the ray.
  if (root < 0) return false;
  t = root;
  return true;
}

// A capsule along the segment a-b; false when the ray misses or starts inside.
bool RayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, float r, float& t,
                btVector3& n) {
  // Refuses starts inside, then takes the nearest entry among the cylinder wall and the two end
  // spheres.
  btVector3 ab = b - a;
  float abab = ab.dot(ab);
  auto closest = [&](const btVector3& p) {
    // A zero-length segment falls back to the point a, which makes the capsule a sphere.
    float s = abab > 0 ? std::clamp((p - a).dot(ab) / abab, 0.0f, 1.0f) : 0.0f;
    return a + ab * s;
  };
  if ((o - closest(o)).length2() < r * r) return false;
  float best = Mathf::Infinity;
  if (abab > 0) {
    btVector3 ao = o - a;
    float abd = ab.dot(d), abao = ab.dot(ao);
    // The cylinder quadratic is scaled by abab to avoid divisions. For a ray parallel to the axis
    // qa is about zero, and only the end spheres can be entered.
    float qa = abab - abd * abd;
    float qb = abab * d.dot(ao) - abao * abd;
    float qc = abab * ao.dot(ao) - abao * abao - r * r * abab;
    float disc = qb * qb - qa * qc;
    if (qa > 1e-12f && disc >= 0) {
      float tc = (-qb - std::sqrt(disc)) / qa;
      // The wall hit's position along the axis, scaled so that 0 is a and abab is b. Hits outside
      // that range lie on the endless cylinder but not on the capsule.
      float y = abao + tc * abd;
      if (tc >= 0 && y > 0 && y < abab) best = tc;
    }
  }
  float ts;
  if (RaySphere(o, d, a, r, ts)) best = std::min(best, ts);
  if (RaySphere(o, d, b, r, ts)) best = std::min(best, ts);
  if (best == Mathf::Infinity) return false;
  t = best;
  btVector3 p = o + d * t;
  // Measured from the nearest point of the segment, so the same formula serves the wall and both
  // caps.
  n = (p - closest(p)).normalized();
  return true;
}

// Keeps the nearest triangle facing the ray. Returning the fraction shortens Bullet's search; a
// best still at 1 means that nothing was hit.
struct TriangleHit : public btTriangleRaycastCallback {
  TriangleHit(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
  btScalar reportHit(const btVector3& normal, btScalar fraction, int, int triangleIndex) override {
    if (fraction < best) {
      best = fraction;
      hitNormal = normal;
      triangle = triangleIndex;
    }
    return fraction;
  }
  float best = 1.0f;
  btVector3 hitNormal{0, 0, 0};
  int triangle = -1;
};

// Gathers candidates by bounding box only. The caller must fill in the inherited direction fields
// before the broadphase uses them.
struct CollectRay : public btBroadphaseRayCallback {
  std::vector<const btCollisionObject*> found;
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Every collider part under a Bullet object (one, or a body's parts).
template <class Fn>
void ForEachPart(const btCollisionObject* obj, Fn&& fn) {
  // User index 2 marks an object whose pointer is a BodyProxy with several parts; otherwise the
  // pointer is a single ColliderProxy, or null.
  if (obj->getUserIndex() == 2) {
    auto* b = static_cast<const BodyProxy*>(obj->getUserPointer());
    for (ColliderProxy* p : b->parts)
      if (p->shape) fn(*p);
  } else if (auto* p = static_cast<ColliderProxy*>(obj->getUserPointer())) {
    fn(*p);
  }
}

struct OverlapCollector : public btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::vector<ColliderProxy*> found;
  std::function<bool(const ColliderProxy&)> accept;
  bool firstOnly = false;
  // Once one collider is accepted in first-only mode, the remaining pairs are turned away before
  // any contact work.
  bool needsCollision(btBroadphaseProxy*) const override { return !(firstOnly && !found.empty()); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet can also report points that are close but still apart, with a positive distance;
    // those are not overlaps.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the probe on either side.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
    ColliderProxy* p = PhysicsWorld::ProxyOfWrapper(other);
    if (!p || (accept && !accept(*p))) return 0;
    // One pair can produce several contact points, yet the collider is listed once.
    if (std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction q) {
  switch (q) {
    case QueryTriggerInteraction::Ignore: return false;
    case QueryTriggerInteraction::Collide: return true;
    default: return Physics::queriesHitTriggers();
  }
}

// The direction must have unit length, as the sphere and capsule tests rely on it and t is used as
// a distance. Most shapes are tested in their own frame, and the result is turned back to world
// space at the end.
bool PhysicsWorld::RaycastCollider(const ColliderProxy& p, const Vector3& origin, const Vector3& direction,
                                   float maxDistance, RaycastHit* hit) {
  if (!p.shape) return false;
  const btTransform pose = WorldPose(p);
  const btTransform inv = pose.inverse();
  const btVector3 o = inv * ToBt(origin);
  const btVector3 d = inv.getBasis() * ToBt(direction);
  float t = 0;
  btVector3 n(0, 0, 0);
  int triangle = -1;
  bool found = false;
  switch (p.shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      // Bullet keeps a box's margin inside its size, so the extents with margin are the full box.
      found = RayBox(o, d, static_cast<const btBoxShape*>(p.shape.get())->getHalfExtentsWithMargin(), t, n);
      break;
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape*>(p.shape.get())->getRadius();
      found = RaySphere(o, d, btVector3(0, 0, 0), r, t);
      if (found) n = (o + d * t).normalized();
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(p.shape.get());
      btVector3 axis(0, 0, 0);
      // The half height excludes the caps, so plus and minus this vector are the centres of the
      // end spheres.
      axis[c->getUpAxis()] = c->getHalfHeight();
      found = RayCapsule(o, d, -axis, axis, c->getRadius(), t, n);
      break;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
      float far = std::min(maxDistance, kFarRay);
      btVector3 to = o + d * far;
      TriangleHit cb(o, to);
      static_cast<btBvhTriangleMeshShape*>(p.shape.get())->performRaycast(&cb, o, to);
      if (cb.best < 1.0f) {
        found = true;
        // The fraction is relative to the shortened ray: with far at 1e6, a fraction of 5e-6 is a
        // distance of 5.
        t = cb.best * far;
        n = cb.hitNormal.normalized();
        triangle = cb.triangle;
      }
      break;
    }
    default: {
      // Convex hulls: Bullet's own cast; a hit at the very start means it starts inside.
      float far = std::min(maxDistance, kFarRay);
      // Stays in world space, unlike the cases above, because rayTestSingle applies the pose
      // itself.
      btTransform from(btQuaternion::getIdentity(), ToBt(origin));
      btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * far));
      btCollisionWorld::ClosestRayResultCallback cb(from.getOrigin(), to.getOrigin());
      // The cast needs a collision object to report against. A collider without its own borrows
      // its body's, while the pose passed separately still places the part.
      const btCollisionObject* obj = p.object ? p.object.get() : p.body ? p.body->body.get() : nullptr;
      if (!obj) return false;
      btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(obj), p.shape.get(), pose, cb);
      if (cb.hasHit() && cb.m_closestHitFraction > 1e-6f) {
        if (hit) {
          hit->Set(p.collider, FromBt(cb.m_hitPointWorld), FromBt(cb.m_hitNormalWorld.normalized()),
                   cb.m_closestHitFraction * far);
        }
        return cb.m_closestHitFraction * far <= maxDistance;
      }
      return false;
    }
  }
  if (!found || t > maxDistance) return false;
  if (hit) {
    Vector3 point = origin + direction * t;
    hit->Set(p.collider, point, FromBt((pose.getBasis() * n).normalized()), t, triangle);
  }
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction q, bool closestOnly) {
  std::vector<RaycastHit> hits;
  // A zero or NaN range finds nothing.
  if (!world_ || !(maxDistance > 0)) return hits;
  // Must come before the broadphase and the poses are read, or the ray would meet old positions.
  if (Physics::autoSyncTransforms()) SyncTransforms();
  float len = direction.magnitude();
  if (!(len > 1e-12f)) return hits;
  const Vector3 dir = direction / len;
  const float far = std::min(maxDistance, kFarRay);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * far);
  CollectRay cb;
  btVector3 rd = (to - from).normalized();
  // The broadphase tests boxes with the inverse direction. A zero component gets a huge value
  // instead of a division by zero, and the signs and ray length below complete what it reads.
  for (int i = 0; i < 3; ++i) cb.m_rayDirectionInverse[i] = rd[i] == 0 ? BT_LARGE_FLOAT : 1 / rd[i];
  for (int i = 0; i < 3; ++i) cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
  cb.m_lambda_max = rd.dot(to - from);
  broadphase_->rayTest(from, to, cb);
  for (const btCollisionObject* obj : cb.found)
    ForEachPart(obj, [&](const ColliderProxy& p) {
      // The cheap filter runs first, so refused colliders cost no shape test.
      if (!PassesFilter(p, layerMask, q)) return;
      RaycastHit h;
      if (RaycastCollider(p, origin, dir, maxDistance, &h)) hits.push_back(h);
    });
  // Stable, so hits at equal distance keep the order in which they were found.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance() < b.distance(); });
  if (closestOnly && hits.size() > 1) hits.resize(1);
  return hits;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                    float maxDistance, int layerMask, QueryTriggerInteraction q,
                                                    bool closestOnly) {
  std::vector<RaycastHit> hits;
  if (!world_ || !(maxDistance > 0) || !(radius > 0)) return hits;
  if (Physics::autoSyncTransforms()) SyncTransforms();
  float len = direction.magnitude();
  if (!(len > 1e-12f)) return hits;
  const Vector3 dir = direction / len;
  const float far = std::min(maxDistance, kFarSweep);
  btSphereShape sphere(radius);
  auto accept = [&](const ColliderProxy& p) { return PassesFilter(p, layerMask, q); };
  // What the sphere overlaps where it starts is not reported.
  btCollisionObject start;
  start.setCollisionShape(&sphere);
  start.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
  // No accept function is set, so everything touching the start goes into the skip set, whatever
  // its layer.
  OverlapCollector overlaps;
  overlaps.self = &start;
  world_->contactTest(&start, overlaps);
  std::set<const ColliderProxy*> skip(overlaps.found.begin(), overlaps.found.end());

  struct Sweep : public btCollisionWorld::ConvexResultCallback {
    std::function<bool(const ColliderProxy&)> accept;
    const std::set<const ColliderProxy*>* skip = nullptr;
    bool closestOnly = false;
    struct Hit {
      ColliderProxy* p;
      float fraction;
      btVector3 point, normal;
    };
    std::vector<Hit> found;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      int index = -1;
      // For a compound shape Bullet puts the child's index in the triangle index; this picks out
      // which of the body's colliders was hit.
      if (r.m_hitCollisionObject->getCollisionShape()->isCompound() && r.m_localShapeInfo)
        index = r.m_localShapeInfo->m_triangleIndex;
      ColliderProxy* p = PhysicsWorld::ProxyOf(r.m_hitCollisionObject, index);
      // Returning the current fraction leaves the sweep at its length, so a refused collider
      // cannot hide one behind it.
      if (!p || skip->count(p) || !accept(*p)) return m_closestHitFraction;
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      found.push_back({p, static_cast<float>(r.m_hitFraction), r.m_hitPointLocal, n});
      // Narrowing lets Bullet drop farther hits. When all hits are wanted the limit stays put, so
      // the nearer ones do not cut off the rest.
      if (closestOnly) m_closestHitFraction = r.m_hitFraction;
      return r.m_hitFraction;
    }
  } sweep;
  sweep.accept = accept;
  sweep.skip = &skip;
  sweep.closestOnly = closestOnly;
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * far));
  world_->convexSweepTest(&sphere, from, to, sweep);
  // One hit per collider, the nearest.
  std::sort(sweep.found.begin(), sweep.found.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
  std::set<const ColliderProxy*> seen;
  for (auto& h : sweep.found) {
    // The list is sorted, so a collider's first appearance is its nearest hit and later ones are
    // dropped.
    if (!seen.insert(h.p).second) continue;
    // A zero normal cannot be normalised, so the reverse of the sweep direction stands in; the
    // next line turns any other normal against the sweep.
    btVector3 n = h.normal.length2() > 0 ? h.normal.normalized() : -ToBt(dir);
    if (n.dot(ToBt(dir)) > 0) n = -n;
    RaycastHit hit;
    hit.Set(h.p->collider, FromBt(h.point), FromBt(n), h.fraction * far);
    hits.push_back(hit);
    if (closestOnly) break;
  }
  return hits;
}

std::vector<Ref<Collider>> PhysicsWorld::Overlap(const btCollisionShape& shape, const btTransform& pose, int layerMask,
                                                 QueryTriggerInteraction q, bool firstOnly) {
  std::vector<Ref<Collider>> out;
  if (!world_) return out;
  if (Physics::autoSyncTransforms()) SyncTransforms();
  // A temporary object that is never added to the world, so it leaves no pairs behind.
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  probe.setWorldTransform(pose);
  OverlapCollector cb;
  cb.self = &probe;
  cb.firstOnly = firstOnly;
  cb.accept = [&](const ColliderProxy& p) { return PassesFilter(p, layerMask, q); };
  world_->contactTest(&probe, cb);
  for (ColliderProxy* p : cb.found) out.emplace_back(p->collider);
  return out;
}

Bounds PhysicsWorld::BoundsOf(const ColliderProxy& p) const {
  if (!p.shape) return Bounds();
  btVector3 mn, mx;
  // Computed from the current pose, not read from the broadphase.
  p.shape->getAabb(WorldPose(p), mn, mx);
  Bounds b;
  b.SetMinMax(FromBt(mn), FromBt(mx));
  return b;
}

}  // namespace engine
