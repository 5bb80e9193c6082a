#pragma once
// The raycast tool: one shot while ready (unlimited keeps it ready), reloaded by an
// ammunition pickup or from scene data. It goes into the tool slot with view 18.
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "game/items/pickup_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class HeldItemHintPanel;

class RaycastToolItem : public PickupItem {
  ENGINE_OBJECT(RaycastToolItem, PickupItem)

 public:
  static constexpr int kViewSlot = 18;

  bool ready = false;
  engine::Ref<HeldItemHintPanel> toolFlags;
  bool unlimited = false;
  engine::Ref<engine::ParticleSystem> muzzleEffect;
  engine::Ref<engine::GameObject> hitEffectA;
  engine::Ref<engine::GameObject> hitEffectB;
  // The rays start at the pickup's viewMarker; this is the source on its object.
  engine::Ref<engine::AudioSource> shotSource;

  // Runs the unlock after the pickup start-up, so the tool is ready before its first use.
  void Start() override;
  void Update() override;

  void Interact() override;
  void Drop(bool throwForward) override;
  void Use() override;
  bool IsReadyToAct() const override { return ready; }

  void ApplyUnlock();
  void Reload() { ready = true; }

  static void Declare(engine::Declaration<RaycastToolItem>& d);
};

}  // namespace game
