#pragma once
// Ammunition: consumed, wherever it lies, in the first frame the held tool wants it (the
// raycast tool when not ready, the sequence tool below two shots), reloading every tool
// whose hint flag is set. As the game does it: a sequence tool with unlimited set still
// spends ammo, which then goes below zero.
#include "game/items/pickup_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class HeldItemHintPanel;
class RaycastToolItem;
class SequenceToolItem;

class AmmoPickup : public PickupItem {
  ENGINE_OBJECT(AmmoPickup, PickupItem)

 public:
  static constexpr float kReloadVolume = 0.5f;
  static constexpr int kFullAmmo = 2;

  engine::Ref<HeldItemHintPanel> toolFlags;
  engine::Ref<SequenceToolItem> sequenceTool;
  engine::Ref<RaycastToolItem> raycastTool;

  void Start() override;
  void Update() override;

  void Consume();

  static void Declare(engine::Declaration<AmmoPickup>& d);
};

}  // namespace game
