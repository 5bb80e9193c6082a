#pragma once
// A prop that falls when the player walks under it or a scene event drops it, and alerts
// the killer on its first landing. It falls once: the player passing its trigger again
// after the fall does not arm it anew.
#include "engine/core/behaviour.h"
#include "engine/physics/physics_messages.h"
#include "engine/physics/rigidbody.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;

class FallingNoiseProp : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(FallingNoiseProp, engine::MonoBehaviour)

 public:
  static constexpr const char* kFallingLayer = "Item";
  static constexpr const char* kDrop = "Drop";
  static constexpr float kImpactVolume = 0.75f;

  engine::Ref<KillerAI> killer;            // found at start-up
  engine::Ref<engine::Rigidbody> ownBody;  // taken at start-up
  bool armed = false;
  bool released = false;

  void Start() override;
  // Called by name too, without the player test.
  void Drop();
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Declare(engine::Declaration<FallingNoiseProp>& d);
};

}  // namespace game
