/*
 * Keeps a body's settings in the component and its motion in the Bullet body reached through
 * proxy_, which is null while the body is not registered with the physics world. Enabling
 * registers it and disabling or destruction removes it. Setters for what Bullet must know pass
 * through SettingsChanged, while velocities are written to the Bullet body directly. Forces and
 * kinematic targets only collect in the BodyProxy until a physics step uses them. Without a proxy,
 * poses come from the transform, velocities read as zero and forces are dropped.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
PhysicsWorld* W() { return PhysicsWorld::Get(); }
}  // namespace

// Covers a body destroyed while still registered, whose BodyProxy would otherwise keep a pointer
// to it. The world may already be gone, hence the null test.
Rigidbody::~Rigidbody() {
  if (proxy_)
    if (PhysicsWorld* w = W()) w->RemoveBody(*this);
}

void Rigidbody::LifecycleEnable() {
  // A second enable must not register the same body twice.
  if (!proxy_)
    if (PhysicsWorld* w = W()) w->AddBody(*this);
}

void Rigidbody::LifecycleDisable() {
  if (proxy_)
    if (PhysicsWorld* w = W()) w->RemoveBody(*this);
}

void Rigidbody::LifecycleDestroy() { LifecycleDisable(); }

void Rigidbody::SettingsChanged() {
  if (proxy_)
    if (PhysicsWorld* w = W()) w->BodyChanged(*this);
}

void Rigidbody::set_mass(float m) {
  // Keeps the mass above zero because AddForce divides by it. Zero, negative and NaN values all
  // fail the comparison and become 1e-7.
  mass_ = m > 1e-7f ? m : 1e-7f;
  SettingsChanged();
}
void Rigidbody::set_drag(float d) { drag_ = d > 0 ? d : 0; }
void Rigidbody::set_angularDrag(float d) { angularDrag_ = d > 0 ? d : 0; }
void Rigidbody::set_useGravity(bool v) {
  if (useGravity_ == v) return;
  useGravity_ = v;
  SettingsChanged();
}
void Rigidbody::set_isKinematic(bool v) {
  if (isKinematic_ == v) return;
  isKinematic_ = v;
  SettingsChanged();
}
void Rigidbody::set_constraints(RigidbodyConstraints c) {
  constraints_ = c;
  SettingsChanged();
}
void Rigidbody::set_collisionDetectionMode(CollisionDetectionMode m) {
  detection_ = m;
  SettingsChanged();
}

Vector3 Rigidbody::velocity() const { return proxy_ ? FromBt(proxy_->body->getLinearVelocity()) : Vector3::zero(); }

void Rigidbody::set_velocity(const Vector3& v) {
  if (!proxy_ || isKinematic_) return;
  // The linear factor cancels locked axes: a factor of (1, 0, 1) turns (1, 2, 3) into (1, 0, 3).
  // Bullet does not wake a sleeping body when its velocity is set, so activate follows.
  proxy_->body->setLinearVelocity(ToBt(v) * proxy_->body->getLinearFactor());
  proxy_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return proxy_ ? FromBt(proxy_->body->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::set_angularVelocity(const Vector3& v) {
  if (!proxy_ || isKinematic_) return;
  btVector3 w = ToBt(v);
  // Limits the speed but keeps the axis: with a maximum of 7, (0, 10, 0) becomes (0, 7, 0).
  if (w.length2() > maxAngularVelocity_ * maxAngularVelocity_) w = w.normalized() * maxAngularVelocity_;
  proxy_->body->setAngularVelocity(w * proxy_->body->getAngularFactor());
  proxy_->body->activate(true);
}

Vector3 Rigidbody::position() const {
  if (!proxy_) return transform()->position();
  // Bullet's body origin is the centre of mass, so stepping back by com in the body's own frame
  // gives the object's origin. With com (0, 1, 0) and an unrotated body at (5, 3, 0), the result
  // is (5, 2, 0).
  btTransform obj = proxy_->body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -proxy_->com);
  return FromBt(obj.getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!proxy_) return transform()->rotation();
  return FromBt(proxy_->body->getWorldTransform().getRotation());
}

void Rigidbody::set_position(const Vector3& p) {
  // Seen by the physics at once and by the transform, which the next sync then finds in place.
  transform()->set_position(p);
  if (proxy_)
    if (PhysicsWorld* w = W()) w->SyncBody(*proxy_);
}

void Rigidbody::set_rotation(const Quaternion& q) {
  transform()->set_rotation(q);
  // SyncBody is given no pose, so the transform has to hold the new one before this call.
  if (proxy_)
    if (PhysicsWorld* w = W()) w->SyncBody(*proxy_);
}

Vector3 Rigidbody::centerOfMass() const { return proxy_ ? FromBt(proxy_->com) : Vector3::zero(); }

Vector3 Rigidbody::worldCenterOfMass() const {
  if (!proxy_) return transform()->position();
  return FromBt(proxy_->body->getCenterOfMassPosition());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!proxy_ || isKinematic_) return;
  BodyProxy& b = *proxy_;
  const btVector3 f = ToBt(force);
  // With mass 2 and an input of 10, Force adds 10 to the force and Acceleration 20, while Impulse
  // adds 5 to the velocity change and VelocityChange 10.
  switch (mode) {
    case ForceMode::Force: b.force += f; break;
    case ForceMode::Acceleration: b.force += f * mass_; break;
    case ForceMode::Impulse: b.deltaV += f / mass_; break;
    case ForceMode::VelocityChange: b.deltaV += f; break;
  }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  AddForce(transform()->TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!proxy_ || isKinematic_) return;
  BodyProxy& b = *proxy_;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b.torque += t; break;
    // Torque is inertia times angular acceleration, and Bullet stores the inverse inertia, so it
    // is inverted back here.
    case ForceMode::Acceleration: b.torque += b.body->getInvInertiaTensorWorld().inverse() * t; break;
    case ForceMode::Impulse: b.deltaW += b.body->getInvInertiaTensorWorld() * t; break;
    case ForceMode::VelocityChange: b.deltaW += t; break;
  }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (!proxy_ || isKinematic_) return;
  AddForce(force, mode);
  const btVector3 arm = ToBt(position) - proxy_->body->getCenterOfMassPosition();
  // The lever arm starts at the centre of mass: 10 upwards applied 2 along x gives (2, 0, 0) x (0,
  // 10, 0) = (0, 0, 20).
  const btVector3 torque = arm.cross(ToBt(force));
  switch (mode) {
    case ForceMode::Force: proxy_->torque += torque; break;
    case ForceMode::Acceleration: proxy_->torque += torque * mass_; break;
    case ForceMode::Impulse: proxy_->deltaW += proxy_->body->getInvInertiaTensorWorld() * torque; break;
    case ForceMode::VelocityChange:
      // A velocity change times the mass is an impulse, which the inverse inertia then turns into
      // a change of spin.
      proxy_->deltaW += proxy_->body->getInvInertiaTensorWorld() * (torque * mass_);
      break;
  }
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (!proxy_) {
    transform()->set_position(position);
    return;
  }
  if (!isKinematic_) {
    set_position(position);
    return;
  }
  BodyProxy& b = *proxy_;
  // Starts from a target already pending, so MovePosition and MoveRotation called before the same
  // step combine instead of the later one undoing the earlier.
  btTransform current = b.hasTarget ? b.target
                                    : b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
  b.target = btTransform(current.getRotation(), ToBt(position));
  b.hasTarget = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (!proxy_) {
    transform()->set_rotation(rotation);
    return;
  }
  if (!isKinematic_) {
    set_rotation(rotation);
    return;
  }
  BodyProxy& b = *proxy_;
  btTransform current = b.hasTarget ? b.target
                                    : b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
  b.target = btTransform(ToBt(rotation.normalized()), current.getOrigin());
  b.hasTarget = true;
}

void Rigidbody::Sleep() {
  if (!proxy_ || isKinematic_) return;
  proxy_->body->setLinearVelocity(btVector3(0, 0, 0));
  proxy_->body->setAngularVelocity(btVector3(0, 0, 0));
  // The velocities are cleared first so the body does not resume its old motion on waking. The
  // forced call applies even where Bullet's plain setter would refuse, as on a body with
  // deactivation disabled.
  proxy_->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (proxy_ && !isKinematic_) proxy_->body->activate(true);
}

// Unregistered and kinematic bodies always report false.
bool Rigidbody::IsSleeping() const { return proxy_ && !isKinematic_ && !proxy_->body->isActive(); }

// Only settings are declared; velocities, pending forces and the proxy belong to the running
// simulation.
void Rigidbody::Declare(Declaration<Rigidbody>& d) {
  d.Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("constraints", &Rigidbody::constraints_)
      .Field("collisionDetectionMode", &Rigidbody::detection_)
      .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_);
}
ENGINE_REGISTER(Rigidbody)

}  // namespace engine
