#pragma once
// On the player's camera: one ray a frame along the view, keeping the item it hits as
// the look target. Blocking objects in front of an item hide it.
#include "engine/core/behaviour.h"
#include "game/items/interactable_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ItemLookRaycast : public engine::MonoBehaviour {
  ENGINE_OBJECT(ItemLookRaycast, engine::MonoBehaviour)

 public:
  static constexpr const char* kBlockingLayer = "Blocking";
  static constexpr const char* kItemLayers[3] = {"Item", "Interactable", "Tool"};

  engine::Ref<InteractableItem> target;
  float maxDistance = 0.0f;

  static inline engine::Ref<ItemLookRaycast> instance;

  void Awake() override;
  void Update() override;

  bool HasTarget() const { return static_cast<bool>(target); }
  // -1 while carrying a body part, with no target, or for an unavailable target.
  int GetTargetState() const;

  static void Declare(engine::Declaration<ItemLookRaycast>& d);
};

}  // namespace game
