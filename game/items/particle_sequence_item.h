#pragma once
// A switch-like item that swaps its first child for its second, plays a particle burst and
// stops it shortly after. The shooting tools play it too. `done` is the flag the timed
// noise trigger waits on.
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/items/interactable_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ParticleSequenceItem : public InteractableItem {
  ENGINE_OBJECT(ParticleSequenceItem, InteractableItem)

 public:
  static constexpr float kFinishDelay = 0.8f;
  static constexpr float kUseVolume = 0.6f;

  engine::Ref<engine::GameObject> thirdChild;
  engine::Ref<engine::GameObject> firstChild;
  engine::Ref<engine::GameObject> secondChild;
  bool done = false;
  engine::Ref<engine::ParticleSystem> particles;

  void Start() override;
  void Update() override;
  void Interact() override { Play(); }

  void Play();
  void HideSecondChild();
  void StopParticles();

  static void Declare(engine::Declaration<ParticleSequenceItem>& d);
};

}  // namespace game
