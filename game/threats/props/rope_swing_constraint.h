#pragma once
// A weight on a rope: keeps a rigid body at a fixed distance from an anchor every physics
// step, adding a scaled gravity, taking out the velocity along the rope and damping the
// rest; and the builder that hangs a chain of such proxies under an object's hierarchy.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class RopeSwingConstraint : public engine::MonoBehaviour {
  ENGINE_OBJECT(RopeSwingConstraint, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Transform> anchor;
  bool measureOnStart = true;
  float ropeLength = 0;
  float gravityScale = 0.1f;
  float damping = 5;
  engine::Ref<engine::Rigidbody> body;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  static void Declare(engine::Declaration<RopeSwingConstraint>& d);
};

class PhysicsChainBuilder : public engine::MonoBehaviour {
  ENGINE_OBJECT(PhysicsChainBuilder, engine::MonoBehaviour)

 public:
  static constexpr const char* kProxyRootName = "Chain Proxies";

  float mass = 1;
  float radius = 0.1f;
  float chainGravityScale = 0.1f;
  float chainDamping = 5;
  engine::Vector3 rotationOffset;
  engine::Vector3 positionOffset;
  std::vector<engine::Ref<engine::Transform>> proxies;
  std::vector<engine::Ref<engine::Transform>> bones;

  // Shared by every builder of the scene.
  static inline engine::Ref<engine::GameObject> proxyRoot;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<PhysicsChainBuilder>& d);

 private:
  void BuildProxy(engine::Transform& bone, engine::Transform& parent);
};

}  // namespace game
