#pragma once
// The engine's Physics: global settings and scene queries. The simulation itself runs in
// the fixed step of the frame loop (see physics_world.h).
//
// Queries see colliders where the last physics step (or SyncTransforms) left them, as in
// the engine with autoSyncTransforms off: a transform moved since then is seen after the
// next fixed step. Colliders enabled since, and bodies and controllers moved through the
// physics API (MovePosition, position, CharacterController::Move), are seen at once.
//
// A ray or sphere that starts inside a collider does not report it. Without a hit the
// hit record is left all zeros.
#include <vector>

#include "engine/core/object.h"
#include "engine/math/mathf.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class RaycastHit {
 public:
  Vector3 point() const { return point_; }
  void set_point(const Vector3& v) { point_ = v; }
  Vector3 normal() const { return normal_; }
  void set_normal(const Vector3& v) { normal_ = v; }
  float distance() const { return distance_; }
  void set_distance(float d) { distance_ = d; }
  // -1 unless a mesh collider was hit.
  int triangleIndex() const { return triangleIndex_; }
  Ref<Collider> collider() const { return collider_; }
  // The hit rigid body's transform when there is one, else the collider's.
  Ref<Transform> transform() const;
  Ref<Rigidbody> rigidbody() const;

  // For the physics layer.
  void Set(Collider* collider, const Vector3& point, const Vector3& normal, float distance, int triangle = -1);

 private:
  Vector3 point_, normal_;
  float distance_ = 0.0f;
  int triangleIndex_ = -1;
  Ref<Collider> collider_;
};

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = -1;

  // (0, -9.81, 0) in every new world.
  static Vector3 gravity();
  static void set_gravity(const Vector3& g);
  // Whether queries with UseGlobal hit triggers; true in every new world.
  static bool queriesHitTriggers();
  static void set_queriesHitTriggers(bool v);
  static bool autoSyncTransforms();
  static void set_autoSyncTransforms(bool v);
  static float defaultContactOffset() { return 0.01f; }
  // Moves every collider to where its transform is now.
  static void SyncTransforms();

  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                      float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
                       int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  // The sphere's distance travelled is the hit's distance.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                         float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, float maxDistance = Mathf::Infinity,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance = Mathf::Infinity,
                                               int layerMask = DefaultRaycastLayers,
                                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Mathf::Infinity,
                                               int layerMask = DefaultRaycastLayers,
                                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  // Colliders touching or inside the sphere.
  static std::vector<Ref<Collider>> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The capsule between the centres of its two end spheres.
  static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  // The layer collision matrix of the running world (see layer_mask.h).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // The two colliders pass through each other (and send no messages) while ignored.
  static void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& collider1, const Collider& collider2);
};

}  // namespace engine
