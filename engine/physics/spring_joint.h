#pragma once
// Spring joints: pull the connected body's anchor point towards this object's anchor
// point once they are further apart than maxDistance (and push them apart inside
// minDistance), with a damper on the speed along the spring. Without a connected body
// the joint does nothing; a body of its own that is not kinematic takes the opposite
// force.
//
// The spring is a force added every physics step (at once or from the next step, as
// forces added between steps act). anchor is in this object's space, connectedAnchor in
// the connected body's; with autoConfigureConnectedAnchor set, connecting a body puts
// connectedAnchor where the anchor is now, so the spring starts at rest.
#include "engine/core/component.h"
#include "engine/data/declare.h"
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class SpringJoint : public Component {
  ENGINE_OBJECT(SpringJoint, Component)

 public:
  Ref<Rigidbody> connectedBody() const { return connectedBody_; }
  void set_connectedBody(const Ref<Rigidbody>& body);
  Vector3 anchor() const { return anchor_; }
  void set_anchor(const Vector3& a) { anchor_ = a; }
  Vector3 connectedAnchor() const { return connectedAnchor_; }
  void set_connectedAnchor(const Vector3& a) { connectedAnchor_ = a; }
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void set_autoConfigureConnectedAnchor(bool v) { autoConfigure_ = v; }
  float spring() const { return spring_; }
  void set_spring(float s) { spring_ = s; }
  float damper() const { return damper_; }
  void set_damper(float d) { damper_ = d; }
  float minDistance() const { return minDistance_; }
  void set_minDistance(float d) { minDistance_ = d; }
  float maxDistance() const { return maxDistance_; }
  void set_maxDistance(float d) { maxDistance_ = d; }
  float tolerance() const { return tolerance_; }
  void set_tolerance(float t) { tolerance_ = t; }

  // The force this step's spring puts on the connected body (zero when slack).
  Vector3 CurrentForce() const;
  // Adds the spring's forces for the coming physics step.
  void ApplyForces();

  static void Declare(Declaration<SpringJoint>& d);

 protected:
  void LifecycleEnable() override;

 private:
  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 connectedAnchor_;
  bool autoConfigure_ = true;
  float spring_ = 10.0f;
  float damper_ = 0.2f;
  float minDistance_ = 0.0f;
  float maxDistance_ = 0.0f;
  float tolerance_ = 0.025f;
};

}  // namespace engine
