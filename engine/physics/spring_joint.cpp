/*
 * Applies two-body spring and damper forces on each fixed step. A joint enabled while a world
 * exists adds itself to that world's service, whose step asks the listed joints on active objects
 * to apply their forces. ApplyForces takes the size and direction from CurrentForce, which changes
 * nothing and can be called at any time.
 */
#include "engine/physics/spring_joint.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Adds the springs' forces once per fixed step.
class SpringJointService : public EngineService {
 public:
  // Enabling a joint a second time must not list it twice, or its force would be doubled.
  void Add(SpringJoint* joint) {
    Ref<SpringJoint> r(joint);
    if (std::find(joints_.begin(), joints_.end(), r) == joints_.end()) joints_.push_back(r);
  }
  void OnFixedStep() override {
    if (!joints_.empty()) Apply();
  }
  // Out of line, so a step without joints is not charged this part's setup.
  [[gnu::noinline]] void Apply() {
    std::erase_if(joints_, [](const Ref<SpringJoint>& j) { return !j; });
    // Looping over a copy keeps the iteration valid if a joint is added meanwhile; that one first
    // acts on the next step.
    const std::vector<Ref<SpringJoint>> now = joints_;
    for (const auto& j : now)
      if (j && j->gameObject()->activeInHierarchy()) World::Guard(j.get(), [&] { j->ApplyForces(); });
  }

 private:
  std::vector<Ref<SpringJoint>> joints_;
};

[[maybe_unused]] const bool kRegistered =
    (World::AddServiceFactory([](World&) { return std::make_unique<SpringJointService>(); }), true);

}  // namespace

void SpringJoint::LifecycleEnable() {
  if (World* w = World::CurrentOrNull())
    if (auto* s = w->GetService<SpringJointService>()) s->Add(this);
}

// The anchor goes through world space into the body's space. With this object at (0,5,0), the body
// at (0,2,0), no rotation or scale and a zero anchor, connectedAnchor becomes (0,3,0). A null body
// leaves the old value.
void SpringJoint::set_connectedBody(const Ref<Rigidbody>& body) {
  connectedBody_ = body;
  if (autoConfigure_ && body) connectedAnchor_ = body->transform()->InverseTransformPoint(transform()->TransformPoint(anchor_));
}

Vector3 SpringJoint::CurrentForce() const {
  if (!connectedBody_) return Vector3::zero();
  const Rigidbody& other = *connectedBody_;
  const Vector3 a = transform()->TransformPoint(anchor_);
  const Vector3 b = other.transform()->TransformPoint(connectedAnchor_);
  const Vector3 delta = a - b;
  const float distance = delta.magnitude();
  // Tolerance decides only whether the spring acts; stretch is measured from the limit itself.
  // With maxDistance 2 and tolerance 0.025, distance 2.02 gives 0 and 2.5 gives 0.5. Inside
  // minDistance the stretch is negative, which pushes apart.
  float stretch = 0.0f;
  if (distance > maxDistance_ + tolerance_)
    stretch = distance - maxDistance_;
  else if (distance < minDistance_ - tolerance_)
    stretch = distance - minDistance_;
  // A slack spring does not damp either, and a near-zero distance has no usable direction to
  // divide out.
  if (stretch == 0.0f || distance < 1e-6f) return Vector3::zero();
  const Vector3 n = delta / distance;
  const Ref<Rigidbody> own = GetComponent<Rigidbody>();
  const Vector3 va = own ? own->velocity() : Vector3::zero();
  // Velocity of the anchor point, not of the body's centre: rotation adds its share.
  const Vector3 vb = other.velocity() + Vector3::Cross(other.angularVelocity(), b - other.worldCenterOfMass());
  // How fast the spring is getting longer; the damper works against it.
  const float lengthening = Vector3::Dot(va - vb, n);
  // With spring 10, stretch 0.5, damper 0.2 and lengthening 1, the pull is 5.2 towards this
  // anchor.
  return n * (spring_ * stretch + damper_ * lengthening);
}

void SpringJoint::ApplyForces() {
  if (!connectedBody_) return;
  const Vector3 force = CurrentForce();
  if (force == Vector3::zero()) return;
  Rigidbody& other = *connectedBody_;
  other.AddForceAtPosition(force, other.transform()->TransformPoint(connectedAnchor_));
  if (const Ref<Rigidbody> own = GetComponent<Rigidbody>(); own && own != connectedBody_)
    own->AddForceAtPosition(-force, transform()->TransformPoint(anchor_));
}

void SpringJoint::Declare(Declaration<SpringJoint>& d) {
  d.Field("connectedBody", &SpringJoint::connectedBody_)
      .Field("anchor", &SpringJoint::anchor_)
      .Field("connectedAnchor", &SpringJoint::connectedAnchor_)
      .Field("autoConfigureConnectedAnchor", &SpringJoint::autoConfigure_)
      .Field("spring", &SpringJoint::spring_)
      .Field("damper", &SpringJoint::damper_)
      .Field("minDistance", &SpringJoint::minDistance_)
      .Field("maxDistance", &SpringJoint::maxDistance_)
      .Field("tolerance", &SpringJoint::tolerance_);
}
ENGINE_REGISTER(SpringJoint)

}  // namespace engine
