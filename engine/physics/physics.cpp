/*
 * Puts a static front on the current physics world and holds the global query settings. The
 * convenience overloads unpack a Ray or supply a throwaway hit record, then end in the one
 * overload that asks the world. W() may return null, in which case queries report no hit and
 * setters still store their value. The settings live in one function-local object, which a static
 * reset returns to its defaults.
 */
#include "engine/physics/physics.h"

#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

struct Settings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  bool autoSyncTransforms = false;
};

// Built on first use, so it is ready even when another file's static initialiser asks for a
// setting.
Settings& S() {
  static Settings s;
  return s;
}

bool RegisterReset() {
  World::RegisterStaticReset([] { S() = Settings{}; });
  return true;
}
// Exists for its initialiser, which registers the reset during static initialisation. Without it,
// gravity and the query flags set in one world would carry over into the next.
[[maybe_unused]] const bool kReset = RegisterReset();

PhysicsWorld* W() { return PhysicsWorld::Get(); }

}  // namespace

// ---- RaycastHit -------------------------------------------------------------------------

void RaycastHit::Set(Collider* collider, const Vector3& point, const Vector3& normal, float distance, int triangle) {
  collider_ = Ref<Collider>(collider);
  point_ = point;
  normal_ = normal;
  distance_ = distance;
  triangleIndex_ = triangle;
}

Ref<Rigidbody> RaycastHit::rigidbody() const {
  // Looked up at the time of the call, not stored with the hit, so it follows later changes to the
  // collider's body.
  return collider_ ? collider_->attachedRigidbody() : Ref<Rigidbody>();
}

Ref<Transform> RaycastHit::transform() const {
  if (!collider_) return nullptr;
  if (Ref<Rigidbody> rb = rigidbody()) return rb->transform();
  return collider_->transform();
}

// ---- settings ---------------------------------------------------------------------------

Vector3 Physics::gravity() { return S().gravity; }
void Physics::set_gravity(const Vector3& g) {
  // Stored before the world is looked up, so the getter returns the new value even when there is
  // no world to tell.
  S().gravity = g;
  if (PhysicsWorld* w = W()) w->SetGravity(g);
}
bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool v) { S().queriesHitTriggers = v; }
bool Physics::autoSyncTransforms() { return S().autoSyncTransforms; }
void Physics::set_autoSyncTransforms(bool v) { S().autoSyncTransforms = v; }
void Physics::SyncTransforms() {
  if (PhysicsWorld* w = W()) w->SyncTransforms();
}

// ---- rays -------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
  // Cleared before anything can return, so a miss never leaves the caller with the hit of an
  // earlier call.
  hitInfo = RaycastHit();
  PhysicsWorld* w = W();
  if (!w) return false;
  // The last argument asks for the closest hit only, so the list holds at most one entry and
  // front() is the nearest.
  auto hits = w->RaycastAll(origin, direction, maxDistance, layerMask, q, true);
  if (hits.empty()) return false;
  hitInfo = hits.front();
  return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return Raycast(ray.origin(), ray.direction(), maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  return Raycast(ray.origin(), ray.direction(), hitInfo, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* w = W();
  return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, q, false) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int layerMask,
                       QueryTriggerInteraction q) {
  Vector3 d = end - start;
  // The offset can be passed unnormalised because the world normalises directions itself; its
  // length becomes the range. From (0,0,0) to (3,4,0) the ray reaches 5 units. Equal end points
  // give a range of 0, which the world answers with no hits.
  return Raycast(start, d, hitInfo, d.magnitude(), layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, q);
}

// ---- sweeps and overlaps ----------------------------------------------------------------

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
  hitInfo = RaycastHit();
  PhysicsWorld* w = W();
  if (!w) return false;
  // Follows the same contract as Raycast: the record is already cleared, and at most one hit comes
  // back.
  auto hits = w->SphereCastAll(origin, radius, direction, maxDistance, layerMask, q, true);
  if (hits.empty()) return false;
  hitInfo = hits.front();
  return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  return SphereCast(ray.origin(), radius, ray.direction(), hit, maxDistance, layerMask, q);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
  return SphereCast(ray.origin(), radius, ray.direction(), hitInfo, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* w = W();
  return w ? w->SphereCastAll(origin, radius, direction, maxDistance, layerMask, q, false)
           : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction q) {
  return SphereCastAll(ray.origin(), radius, ray.direction(), maxDistance, layerMask, q);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                  QueryTriggerInteraction q) {
  PhysicsWorld* w = W();
  // Written as a negated comparison so that NaN is refused along with negative radii.
  if (!w || !(radius >= 0)) return {};
  // A radius of zero is allowed and acts as a point test; the tiny minimum keeps the Bullet sphere
  // from having no size.
  btSphereShape sphere(std::max(radius, 1e-6f));
  return w->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, q, false);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* w = W();
  if (!w || !(radius >= 0)) return false;
  btSphereShape sphere(std::max(radius, 1e-6f));
  // The final true lets the overlap stop looking after the first accepted collider, since only a
  // yes or no is needed.
  return !w->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, q, true).empty();
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction q) {
  PhysicsWorld* w = W();
  if (!w || !(radius >= 0)) return false;
  Vector3 axis = end - start;
  float len = axis.magnitude();
  const Vector3 mid = (start + end) * 0.5f;
  // With the ends together the axis has no direction, and dividing by its length below would give
  // a meaningless rotation. The capsule is then just a sphere.
  if (len < 1e-6f) return CheckSphere(mid, radius, layerMask, q);
  // Bullet's capsule height is the distance between the end centres, without the caps, so the
  // length goes in unchanged. Ends (0,0,0) and (0,2,0) with radius 0.5 give height 2, an overall
  // length of 3 and a centre at (0,1,0).
  btCapsuleShape capsule(std::max(radius, 1e-6f), len);
  // btCapsuleShape lies along its local Y axis, so this turns Y onto the wanted axis.
  btQuaternion turn = shortestArcQuat(btVector3(0, 1, 0), ToBt(axis / len));
  return !w->Overlap(capsule, btTransform(turn, ToBt(mid)), layerMask, q, true).empty();
}

// ---- matrix and ignore pairs --------------------------------------------------------------

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The matrix records which layers collide, hence the inverted flag. It must change before the
  // refresh, so that the running world reads the new value.
  LayerSettings::SetCollides(layer1, layer2, !ignore);
  if (PhysicsWorld* w = W()) w->RefreshPairs();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // Throws instead of returning false, because false would read as a statement that the two layers
  // collide.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31)
    throw ArgumentException("layer numbers must be between 0 and 31");
  return !LayerSettings::Collides(layer1, layer2);
}

void Physics::IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore) {
  PhysicsWorld::Require().IgnoreCollision(collider1, collider2, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& collider1, const Collider& collider2) {
  // Without a world there are no ignored pairs, so the answer is false.
  PhysicsWorld* w = W();
  return w && w->IsIgnored(&collider1, &collider2);
}

}  // namespace engine
