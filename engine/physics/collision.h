#pragma once
// What the physics messages carry: collision contacts and character-controller hits.
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;
class CharacterController;

// What a CharacterController move touched; flags combine.
enum class CollisionFlags : int { None = 0, Sides = 1, CollidedSides = 1, Above = 2, CollidedAbove = 2, Below = 4, CollidedBelow = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
// Whether any flag of `test` is set in `flags`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags test) { return (flags & test) != CollisionFlags::None; }

class ContactPoint {
 public:
  ContactPoint() = default;
  ContactPoint(const Vector3& point, const Vector3& normal, Collider* thisCollider, Collider* otherCollider,
               float separation);
  Vector3 point() const { return point_; }
  // Points from the other collider towards this one.
  Vector3 normal() const { return normal_; }
  Ref<Collider> thisCollider() const { return thisCollider_; }
  Ref<Collider> otherCollider() const { return otherCollider_; }
  // Negative while the two overlap.
  float separation() const { return separation_; }

 private:
  Vector3 point_, normal_;
  Ref<Collider> thisCollider_, otherCollider_;
  float separation_ = 0.0f;
};

// A collision as the receiving collider sees it: collider(), gameObject() and friends
// name the other side.
class Collision {
 public:
  Collision() = default;
  Collision(Collider* other, const Vector3& relativeVelocity, const Vector3& impulse,
            std::vector<ContactPoint> contacts);
  // The other body's velocity minus this one's, before the step resolved the contact.
  Vector3 relativeVelocity() const { return relativeVelocity_; }
  Vector3 impulse() const { return impulse_; }
  Ref<Collider> collider() const { return collider_; }
  Ref<Rigidbody> rigidbody() const;
  Ref<GameObject> gameObject() const;
  Ref<Transform> transform() const;
  const std::vector<ContactPoint>& contacts() const { return contacts_; }
  int contactCount() const { return static_cast<int>(contacts_.size()); }
  // Throws IndexOutOfRangeException for a bad index.
  ContactPoint GetContact(int index) const;

 private:
  Ref<Collider> collider_;
  Vector3 relativeVelocity_, impulse_;
  std::vector<ContactPoint> contacts_;
};

// One contact of a CharacterController::Move, sent to the controller's own object.
class ControllerColliderHit {
 public:
  ControllerColliderHit() = default;
  ControllerColliderHit(CharacterController* controller, Collider* collider, const Vector3& point,
                        const Vector3& normal, const Vector3& moveDirection, float moveLength);
  Ref<CharacterController> controller() const { return controller_; }
  Ref<Collider> collider() const { return collider_; }
  Ref<Rigidbody> rigidbody() const;
  Ref<GameObject> gameObject() const;
  Ref<Transform> transform() const;
  Vector3 point() const { return point_; }
  Vector3 normal() const { return normal_; }
  Vector3 moveDirection() const { return moveDirection_; }
  float moveLength() const { return moveLength_; }

 private:
  Ref<CharacterController> controller_;
  Ref<Collider> collider_;
  Vector3 point_, normal_, moveDirection_;
  float moveLength_ = 0.0f;
};

}  // namespace engine
