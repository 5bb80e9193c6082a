#pragma once
// The physics world of one engine World, on Bullet: an EngineService whose fixed step
// syncs moved transforms into the simulation, steps it once by the fixed delta time,
// writes the bodies back to their transforms and sends the contact messages
// (physics_messages.h). Only the engine/physics sources include this header.
//
// Mapping: every static collider, trigger and character controller is its own Bullet
// collision object; every Rigidbody is one Bullet rigid body whose shape is its single
// collider or a compound of them. Each Bullet shape points back at its ColliderProxy.
// The collision matrix is applied per Bullet object, so a body's colliders pair by the
// layer of the body's object; queries use each collider's own layer.
// The Bullet world is made on first use, so worlds without physics cost nothing.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/components_cache.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {

struct BodyProxy;

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                    static_cast<float>(q.w()));
}

enum class ProxyKind { Static, Trigger, Controller, BodyPart };

struct ColliderProxy {
  Collider* collider = nullptr;
  GameObject* owner = nullptr;
  ProxyKind kind = ProxyKind::Static;
  std::unique_ptr<btCollisionShape> shape;  // null for an empty mesh
  std::unique_ptr<btTriangleMesh> mesh;
  btTransform localPose = btTransform::getIdentity();  // shape in the object's unscaled space
  Vector3 scale = Vector3::one();
  float volume = 0.0f;
  BodyProxy* body = nullptr;      // the body it is part of (BodyPart)
  Rigidbody* attached = nullptr;  // the body it moves with, if any
  std::unique_ptr<btCollisionObject> object;  // all kinds but BodyPart
  btTransform childPose = btTransform::getIdentity();  // BodyPart: in the body's frame
  // Where the transform was when last synced.
  Vector3 lastPosition;
  Quaternion lastRotation;
  int lastLayer = 0;
};

struct BodyProxy {
  Rigidbody* rb = nullptr;
  GameObject* owner = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> compound;  // used when the body has several parts
  std::unique_ptr<btDefaultMotionState> motion;
  std::vector<ColliderProxy*> parts;
  btVector3 com{0, 0, 0};  // centre of mass in the object's space
  Vector3 lastPosition;
  Quaternion lastRotation;
  int lastLayer = 0;
  btVector3 force{0, 0, 0}, torque{0, 0, 0}, deltaV{0, 0, 0}, deltaW{0, 0, 0};
  bool hasTarget = false;
  btTransform target = btTransform::getIdentity();  // MovePosition/MoveRotation, object pose
  btVector3 preStepVelocity{0, 0, 0};
};

class PhysicsWorld : public EngineService {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // The current world's, or null without a world.
  static PhysicsWorld* Get();
  // Throws InvalidOperationException without a world.
  static PhysicsWorld& Require();

  void OnFixedStep() override;
  void OnObjectDestroyed(Object& obj) override;

  // The components of an object that take physics messages, in component order, with
  // their message interface. Kept until the object's components change; a caller that
  // sends messages holds the pointer so a handler that adds components cannot pull the
  // list from under it.
  using ReceiverList = std::vector<std::pair<Ref<Component>, class PhysicsMessages*>>;
  std::shared_ptr<const ReceiverList> ReceiversOf(const GameObject& go);

  // Runs one physics step of `dt` seconds with its messages (the fixed step calls this).
  void Simulate(float dt);
  void SyncTransforms();
  // A body whose transform was set: moved there at once.
  void SyncBody(BodyProxy& b);

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodyChanged(Rigidbody& rb);
  void SetGravity(const Vector3& g);
  // The filter reads layers and ignore pairs; rebuild pairs after those change.
  void RefreshPairs();
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  bool IsIgnored(const Collider* a, const Collider* b) const;

  // Queries (physics_queries.cpp).
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask, QueryTriggerInteraction q, bool closestOnly);
  bool RaycastCollider(const ColliderProxy& p, const Vector3& origin, const Vector3& direction,
                       float maxDistance, RaycastHit* hit);
  std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                        float maxDistance, int layerMask, QueryTriggerInteraction q,
                                        bool closestOnly);
  std::vector<Ref<Collider>> Overlap(const btCollisionShape& shape, const btTransform& pose, int layerMask,
                                     QueryTriggerInteraction q, bool firstOnly);
  Bounds BoundsOf(const ColliderProxy& p) const;

  // CharacterController::Move (character_controller.cpp).
  CollisionFlags MoveController(CharacterController& cc, const Vector3& motion, Vector3* displacement,
                                std::vector<ControllerColliderHit>* hits);

  // Helpers shared by the sources.
  btTransform WorldPose(const ColliderProxy& p) const;
  static ColliderProxy* ProxyOf(const btCollisionObject* obj, int childIndex);
  static ColliderProxy* ProxyOfWrapper(const struct btCollisionObjectWrapper* wrap);
  static bool HitsTriggers(QueryTriggerInteraction q);
  btCollisionWorld& collisionWorld() { return *EnsureWorld(); }

 private:
  struct Filter;
  struct PairKey {
    int a, b;  // instance ids, a < b
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
  };
  struct Pair {
    Ref<Collider> a, b;
    bool trigger = false;
    bool resting = false;  // both sides asleep or static
    std::vector<btManifoldPoint> points;  // as seen with a as body 0
    Vector3 velocityA, velocityB;
  };

  btDiscreteDynamicsWorld* EnsureWorld();
  std::unique_ptr<btCollisionShape> BuildShape(ColliderProxy& p);
  void PlaceStandalone(ColliderProxy& p);
  void AttachToBody(ColliderProxy& p, BodyProxy& b);
  void DetachFromBody(ColliderProxy& p);
  void RebuildBody(BodyProxy& b);
  void AddStandaloneObject(ColliderProxy& p);
  void RemoveStandaloneObject(ColliderProxy& p);
  BodyProxy* FindBodyFor(const Collider& c, const Rigidbody* excluding) const;
  void InsertBodyObject(BodyProxy& b);
  void RemoveBodyObject(BodyProxy& b);
  void PreStep(float dt);
  void PostStep();
  void GatherAndSend();
  void DropPairsOf(const Collider* c);
  static Vector3 VelocityOf(const ColliderProxy& p);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<Filter> filter_;
  // Registration order, so stepping and messages do not depend on addresses.
  std::vector<std::unique_ptr<ColliderProxy>> colliders_;
  std::vector<std::unique_ptr<BodyProxy>> bodies_;
  std::map<PairKey, Pair> pairs_;
  std::set<std::pair<int, int>> ignored_;
  ComponentsCache<ReceiverList> receivers_;
};

}  // namespace engine
