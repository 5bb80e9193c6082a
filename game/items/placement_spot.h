#pragma once
// A holder for one particular item. Placed, the item sits frozen on the spot at a set
// pose; set off, the item's bodies fall, the spot's animation plays, an ad is loaded and
// the killer hears the player. A placed item is never offered again.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/items/interactable_item.h"
#include "game/items/pickup_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;

// The item that belongs on a placement spot; a distinct member of the view family.
class PickupView17 : public PickupItem {
  ENGINE_OBJECT(PickupView17, PickupItem)

 public:
  static constexpr int kViewSlot = 17;
  static constexpr float kReleaseVolume = 0.15f;

  std::vector<engine::Ref<engine::Rigidbody>> bodies;
  std::vector<engine::Ref<engine::Collider>> colliders;
  engine::Ref<engine::Collider> itemCollider;
  engine::Ref<engine::Rigidbody> itemBody;
  // An OpenGate: the item can be taken only while it is open.
  engine::Ref<engine::MonoBehaviour> gate;
  bool placed = false;

  void Start() override;
  void Update() override;

  void Interact() override;
  void Drop(bool throwForward) override { DropOrThrow(throwForward); }

  void MarkPlaced();
  void ReleaseBodies();
  void Freeze();
  void SetCollidersTrigger(bool trigger);

  static void Declare(engine::Declaration<PickupView17>& d);
};

class PlacementSpot : public InteractableItem {
  ENGINE_OBJECT(PlacementSpot, InteractableItem)

 public:
  static constexpr const char* kSetOffState = "SetOff";

  engine::Ref<PickupView17> placedItem;
  engine::Vector3 placedLocalPosition;
  engine::Vector3 placedLocalEuler;
  engine::Ref<engine::GameObject> shownObject;
  engine::Ref<engine::Animator> animator;
  bool placed = false;
  engine::Ref<KillerAI> killer;
  engine::Ref<engine::GameObject> resetLayerObject;

  void Start() override;
  void Update() override;

  void Interact() override;
  void HideShownObject();
  // The set-off without the placed test.
  void SetOffDirect();

  static void Declare(engine::Declaration<PlacementSpot>& d);

 private:
  void Place();
};

}  // namespace game
