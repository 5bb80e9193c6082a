#pragma once
// A body part of the killer's ragdoll: offered while the killer is knocked out, carried
// into the carried slot (the killer's body drag tool then holds it) and let go in the
// frame after the killer wakes up.
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody.h"
#include "game/items/interactable_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;

class CarryableObject : public InteractableItem {
  ENGINE_OBJECT(CarryableObject, InteractableItem)

 public:
  static constexpr int kViewSlot = 19;
  static constexpr float kKnockOutSpeed = 1.7f;

  bool blocked = false;
  engine::Ref<KillerAI> killer;
  engine::Ref<engine::Rigidbody> body;
  engine::Vector3 restEuler;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Interact() override;
  // The flag is ignored: a part is only ever let go.
  void Drop(bool throwForward) override;

  void TakeDirect();
  void ReleaseDirect();
  void KnockOut(const engine::Vector3& direction);
  // Ragdoll on (dynamic, gravity) or off (kinematic, back to the wake-up pose).
  void SetPhysicsActive(bool active);

  static void Declare(engine::Declaration<CarryableObject>& d);

 private:
  void Let();
};

}  // namespace game
