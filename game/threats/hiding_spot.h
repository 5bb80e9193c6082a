#pragma once
// An openable hiding place with a door (a wardrobe, a locker). The player toggles it with
// the interact key; the killer opens a closed one it touches. Opening animates the door,
// makes the door collider passable, swaps visuals, plays sounds, can resize a box while a
// gate (an OpenGate named in scene data) is open, carves the navigation mesh from 1.0 s
// after opening, and can wake a killer still waiting for its first patrol. After closing
// the door stays passable until the player has left the doorway.
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_messages.h"
#include "game/items/interactable_item.h"

namespace engine {
template <class C>
class Declaration;
class Animator;
class BoxCollider;
class Collider;
class NavMeshObstacle;
}  // namespace engine

namespace game {

class KillerAI;

class HidingSpot : public InteractableItem, public engine::PhysicsMessages {
  ENGINE_OBJECT(HidingSpot, InteractableItem)

 public:
  static constexpr float kSoundVolume = 0.5f;
  static constexpr float kCarveDelay = 1.0f;

  bool useObstacle = false;
  bool resizeBox = false;
  engine::Ref<engine::MonoBehaviour> gate;
  engine::Ref<engine::BoxCollider> resizedBox;
  engine::Ref<engine::GameObject> toggledObject;
  engine::Vector3 openBoxSize, openBoxCenter;
  engine::Vector3 savedBoxSize, savedBoxCenter;
  engine::Ref<engine::GameObject> closedVisual, openVisual;
  bool startsClosed = true;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Collider> doorCollider;
  bool open = false;
  bool playerInDoorway = false;
  bool wakeKiller = false;
  engine::Ref<KillerAI> killer;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Closes an open spot, opens a closed one.
  void Interact() override;
  void Open();
  void Close();
  // Makes the door solid unless the player stands in the doorway.
  void SolidifyIfClear();
  bool carving() const;

  static void Declare(engine::Declaration<HidingSpot>& d);

 private:
  bool ResizeApplies() const;
  void SetStateParameter(int value);
  void ShowToggled();
  engine::IEnumerator CarveLater();

  engine::Ref<engine::NavMeshObstacle> obstacle_;
  engine::Coroutine carveRoutine_;
};

}  // namespace game
