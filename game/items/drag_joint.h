#pragma once
// Shoves its body: pins it on a spring to an anchor just past where the view ray ends,
// for a tenth of a second. Used by the shooting tools and to fling a carried body part.
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class DragJoint : public engine::MonoBehaviour {
  ENGINE_OBJECT(DragJoint, engine::MonoBehaviour)

 public:
  static constexpr const char* kAnchorName = "Drag Anchor";
  // The ray stops at walls and floors, never at the body parts it shoves.
  static constexpr const char* kRayLayers[2] = {"Blocking", "Default"};
  static constexpr float kRayLength = 100.0f;
  static constexpr float kHoldSeconds = 0.1f;

  engine::Ref<engine::SpringJoint> joint;
  engine::Ref<engine::Rigidbody> body;

  void Start() override;

  // Nothing happens when the ray from origin along direction hits nothing.
  void Attach(const engine::Vector3& origin, const engine::Vector3& direction, float reach,
              const engine::Vector3& target);
  // Reached by a delayed call by name.
  void Release();

  static void Declare(engine::Declaration<DragJoint>& d);
};

}  // namespace game
