/*
 * Implements the read-only records that describe a contact, a collision and a character
 * controller's hit. The constructors only store what they are given. The body, object and
 * transform of the other side are not stored but looked up through the collider on each call, so
 * the answers follow its current state. A record without a collider yields null for all three.
 */
#include "engine/physics/collision.h"

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

ContactPoint::ContactPoint(const Vector3& point, const Vector3& normal, Collider* thisCollider,
                           Collider* otherCollider, float separation)
    : point_(point), normal_(normal), thisCollider_(thisCollider), otherCollider_(otherCollider),
      separation_(separation) {}

Collision::Collision(Collider* other, const Vector3& relativeVelocity, const Vector3& impulse,
                     std::vector<ContactPoint> contacts)
    : collider_(other), relativeVelocity_(relativeVelocity), impulse_(impulse), contacts_(std::move(contacts)) {}

Ref<Rigidbody> Collision::rigidbody() const { return collider_ ? collider_->attachedRigidbody() : nullptr; }

// Prefers the object that holds the body, so a hit on a child collider of a compound body reports
// the body's object. Once the collider has left the world it has no attached body, and the
// collider's own object is returned instead.
Ref<GameObject> Collision::gameObject() const {
  if (Ref<Rigidbody> rb = rigidbody()) return rb->gameObject();
  return collider_ ? collider_->gameObject() : nullptr;
}

Ref<Transform> Collision::transform() const {
  if (Ref<Rigidbody> rb = rigidbody()) return rb->transform();
  return collider_ ? collider_->transform() : nullptr;
}

ContactPoint Collision::GetContact(int index) const { return At(contacts_, index); }

ControllerColliderHit::ControllerColliderHit(CharacterController* controller, Collider* collider,
                                             const Vector3& point, const Vector3& normal,
                                             const Vector3& moveDirection, float moveLength)
    : controller_(controller), collider_(collider), point_(point), normal_(normal), moveDirection_(moveDirection),
      moveLength_(moveLength) {}

Ref<Rigidbody> ControllerColliderHit::rigidbody() const {
  return collider_ ? collider_->attachedRigidbody() : nullptr;
}
// Unlike Collision::gameObject, this names the collider's own object even when a body above it
// owns the collider.
Ref<GameObject> ControllerColliderHit::gameObject() const { return collider_ ? collider_->gameObject() : nullptr; }
Ref<Transform> ControllerColliderHit::transform() const { return collider_ ? collider_->transform() : nullptr; }

}  // namespace engine
