#pragma once
// Rigid bodies: simulated by the physics world in the fixed step. The body's colliders
// are the enabled non-trigger colliders on its object and below it (down to another
// body); its centre of mass is their volume-weighted centre.
//
// Forces added between steps act in the next step: Force and Acceleration over the
// step's time, Impulse and VelocityChange at once. Drag scales the velocity by
// (1 - drag * dt) each step (angular drag likewise); the angular speed is held at
// maxAngularVelocity.
#include "engine/core/component.h"
#include "engine/data/declare.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

struct BodyProxy;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezePosition = 14,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

class Rigidbody : public Component {
  ENGINE_OBJECT(Rigidbody, Component)

 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void set_mass(float m);
  float drag() const { return drag_; }
  void set_drag(float d);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool v);
  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool v);
  RigidbodyConstraints constraints() const { return constraints_; }
  void set_constraints(RigidbodyConstraints c);
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void set_collisionDetectionMode(CollisionDetectionMode m);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void set_maxAngularVelocity(float v) { maxAngularVelocity_ = v; }

  Vector3 velocity() const;
  void set_velocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void set_angularVelocity(const Vector3& v);
  // Where the body is in the simulation (its object's transform after a step).
  Vector3 position() const;
  void set_position(const Vector3& p);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& q);
  // In the object's space.
  Vector3 centerOfMass() const;
  Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce(Vector3(x, y, z), mode); }
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // Kinematic: moves there during the next step, pushing what is in the way. Otherwise a
  // teleport, as setting the position.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  bool registered() const { return proxy_ != nullptr; }
  BodyProxy* proxy() const { return proxy_; }

  static void Declare(Declaration<Rigidbody>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;
  void LifecycleDestroy() override;

 private:
  friend class PhysicsWorld;
  void SettingsChanged();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
  float maxAngularVelocity_ = 7.0f;
  BodyProxy* proxy_ = nullptr;
};

}  // namespace engine
