#pragma once
// The sequence tool: shoots while it has ammunition (two at most from the pickups) or
// while unlimited and plays its shot animation; the hint panel shows its shots left.
// Its ready flag is the second flag of its multi-view base.
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "game/items/held_item_hint_panel.h"
#include "game/items/multi_view_pickup.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SequenceToolItem : public MultiViewPickup {
  ENGINE_OBJECT(SequenceToolItem, MultiViewPickup)

 public:
  static constexpr int kViewSlot = 0;

  std::string shotAnimationName;
  engine::Ref<engine::Animation> shotAnimation;
  int ammo = 0;
  engine::Ref<HeldItemHintPanel> toolFlags;
  bool unlimited = false;
  engine::Ref<engine::ParticleSystem> muzzleEffect;
  engine::Ref<engine::GameObject> hitEffectA;
  engine::Ref<engine::GameObject> hitEffectB;
  // The rays start at the pickup's viewMarker; this is the source on its object.
  engine::Ref<engine::AudioSource> shotSource;

  bool ready() const { return secondFlag; }

  // Prepares after the pickup start-up, so the tool is ready before its first use.
  void Start() override;
  void Update() override;

  void Interact() override;
  void Drop(bool throwForward) override;
  void Use() override;
  bool IsReadyToAct() const override { return secondFlag; }

  void Prepare();
  void AddAmmo();

  static void Declare(engine::Declaration<SequenceToolItem>& d);
};

}  // namespace game
