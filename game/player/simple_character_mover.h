#pragma once
// The simple control set's walker, and a second copy that moves only once something
// enables it. Both move the controller from the raw movement axes, at most moveSpeed,
// without gravity.
#include "engine/core/behaviour.h"
#include "engine/physics/character_controller.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SimpleCharacterMover : public engine::MonoBehaviour {
  ENGINE_OBJECT(SimpleCharacterMover, engine::MonoBehaviour)

 public:
  float moveSpeed = 5.0f;
  bool moveEnabled = true;  // cleared and set again by the landing stun

  engine::Ref<engine::CharacterController> controller;

  void Awake() override { controller = GetComponent<engine::CharacterController>(); }
  // Only with simple controls and while the capture handler does not hold the player.
  void Update() override { GatedUpdate(); }
  void GatedUpdate();
  void MoveStep();

  static void Declare(engine::Declaration<SimpleCharacterMover>& d);
};

class SimpleCharacterMover2 : public SimpleCharacterMover {
  ENGINE_OBJECT(SimpleCharacterMover2, SimpleCharacterMover)

 public:
  // Takes the controller and switches itself off until something enables it.
  void Awake() override;
  void Update() override {
    if (moveEnabled) MoveStep();
  }

  static void Declare(engine::Declaration<SimpleCharacterMover2>&) {}
};

}  // namespace game
