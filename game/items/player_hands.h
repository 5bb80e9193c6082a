#pragma once
// The player's three hand slots. A taken tool sits in both heldPickup and tool.
#include "engine/core/behaviour.h"
#include "game/items/interactable_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PlayerHands : public engine::MonoBehaviour {
  ENGINE_OBJECT(PlayerHands, engine::MonoBehaviour)

 public:
  engine::Ref<InteractableItem> heldPickup;
  engine::Ref<InteractableItem> tool;
  engine::Ref<InteractableItem> carried;

  static inline engine::Ref<PlayerHands> instance;

  void Awake() override;

  // A destroyed object counts as an empty slot.
  bool IsHoldingAnything() const { return HasHeldItem() || HasTool() || HasCarried(); }
  bool HasHeldItem() const { return static_cast<bool>(heldPickup); }
  bool HasTool() const { return static_cast<bool>(tool); }
  bool HasCarried() const { return static_cast<bool>(carried); }
  // The first set slot: pickup, tool, carried.
  engine::Ref<InteractableItem> GetHeld() const;
  template <class T>
  bool IsHolding() const {
    for (const auto* slot : {&heldPickup, &tool, &carried})
      if (*slot && dynamic_cast<T*>(slot->get())) return true;
    return false;
  }

  static void Declare(engine::Declaration<PlayerHands>& d);
};

}  // namespace game
