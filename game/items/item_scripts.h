#pragma once
// The level's smaller item scripts: interactables gated on a held item, a trap that holds
// the player for the killer, a spot that collects three delivered items, and small relays.
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_messages.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "game/items/interactable_item.h"
#include "game/items/pickup_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class CounterTriggeredEvent;
class FallingNoiseProp;
class KillerAI;
class PlayerActionInput;
class PlayerCaptureHandler;
class UseTargetMaterialSwap;

class AnimatedInteractable : public InteractableItem {
  ENGINE_OBJECT(AnimatedInteractable, InteractableItem)

 public:
  engine::Ref<engine::Collider> targetCollider;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> layerObjectA, layerObjectB;
  bool done = false;

  void Start() override;
  void Update() override;
  void Interact() override;
  void DisableCollider();

  static void Declare(engine::Declaration<AnimatedInteractable>& d);
};

// One of three numbered pickups; each shows its own view.
class CountedPickup : public PickupItem {
  ENGINE_OBJECT(CountedPickup, PickupItem)

 public:
  static constexpr int kFirstViewSlot = 22;

  int count = 0;

  void Interact() override;
  void Drop(bool throwForward) override { DropOrThrow(throwForward); }
  std::string TakeState() const;

  static void Declare(engine::Declaration<CountedPickup>& d);
};

// The carried-body button: shown and clickable only while a body is carried.
class HandsStateToggle : public engine::MonoBehaviour {
  ENGINE_OBJECT(HandsStateToggle, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Image> image;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<HandsStateToggle>& d);
};

// A trap: locks the player's controls and calls the killer; it does not unlock them.
class AnimatedColliderToggle : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(AnimatedColliderToggle, engine::MonoBehaviour)

 public:
  static constexpr float kRearmSeconds = 3.0f;
  static constexpr const char* kPlayerTag = "Player";

  engine::Ref<KillerAI> killer;
  engine::Ref<engine::Collider> trapCollider;
  engine::Ref<PlayerCaptureHandler> captureHandler;
  bool sprung = false;
  engine::Ref<engine::GameObject> hiddenObject;
  engine::Ref<engine::Transform> noiseSource;
  engine::Ref<engine::Animator> animator;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void SpringDirect();
  void Rearm();

  static void Declare(engine::Declaration<AnimatedColliderToggle>& d);
};

// Offered once its sibling falling prop has come down; drives the material swap's A.
class HeldItemAnimator : public InteractableItem {
  ENGINE_OBJECT(HeldItemAnimator, InteractableItem)

 public:
  engine::Ref<UseTargetMaterialSwap> materialSwapTarget;
  engine::Ref<engine::Animator> animator;
  bool done = false;
  engine::Ref<FallingNoiseProp> fallingProp;

  void Start() override;
  void Update() override;
  void Interact() override;

  static void Declare(engine::Declaration<HeldItemAnimator>& d);
};

// Opens behind a gate; 2.5 s after use it swaps its first collider for four others.
class ColliderDelayItem : public InteractableItem {
  ENGINE_OBJECT(ColliderDelayItem, InteractableItem)

 public:
  static constexpr float kDelaySeconds = 2.5f;

  engine::Ref<engine::MonoBehaviour> gate;
  engine::Ref<engine::Collider> collider1, collider2, collider3, collider4, collider5;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Collider> ownCollider;
  bool started = false;

  void Start() override;
  void Update() override;
  void Interact() override;

  static void Declare(engine::Declaration<ColliderDelayItem>& d);

 private:
  engine::IEnumerator DelayRoutine();
};

class ParticleItem : public InteractableItem {
  ENGINE_OBJECT(ParticleItem, InteractableItem)

 public:
  engine::Ref<engine::ParticleSystem> particles;
  engine::Ref<engine::GameObject> secondChild;

  void Start() override;
  void Update() override;
  void Interact() override;

  static void Declare(engine::Declaration<ParticleItem>& d);
};

class SwitchInteractable : public InteractableItem {
  ENGINE_OBJECT(SwitchInteractable, InteractableItem)

 public:
  engine::Ref<engine::GameObject> linkedObject;
  engine::Ref<engine::GameObject> firstChild, secondChild;
  bool switched = false;

  void Start() override;
  void Interact() override;
  void Reset();

  static void Declare(engine::Declaration<SwitchInteractable>& d);
};

// Shows the object that goes with the name chosen in the menu.
class NameChoiceToggle : public engine::MonoBehaviour {
  ENGINE_OBJECT(NameChoiceToggle, engine::MonoBehaviour)

 public:
  // Two entries of the menu's name list.
  static constexpr const char* kFirstName = "Alex";
  static constexpr const char* kSecondName = "Sam";

  engine::Ref<engine::GameObject> objectA, objectB;

  void Apply();
  void HideBoth();

  static void Declare(engine::Declaration<NameChoiceToggle>& d);
};

class ThrowHeldRelay : public engine::MonoBehaviour {
  ENGINE_OBJECT(ThrowHeldRelay, engine::MonoBehaviour)

 public:
  void ThrowHeld();

  static void Declare(engine::Declaration<ThrowHeldRelay>& d);
};

// Collects three items; at count 3 the finale objects show.
class DeliverySpot : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(DeliverySpot, engine::MonoBehaviour)

 public:
  static constexpr int kDeliveries = 3;
  static constexpr const char* kPlayerTag = "Player";

  using Object = engine::Ref<engine::GameObject>;
  Object finaleObjectA;
  engine::Ref<PlayerActionInput> actionInput;
  engine::Ref<engine::Transform> soundPoint;
  Object heldViewA, heldViewB, heldViewC;
  engine::Ref<CounterTriggeredEvent> counter;
  bool finished = false, finaleDone = false;
  Object finaleObjectB;
  Object hintObjectA, hintObjectB, hintObjectC;
  Object deliveredObjectA, deliveredObjectB, deliveredObjectC;
  bool deliveredA = false, deliveredB = false, deliveredC = false;

  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;
  void Deliver();
  void CountDelivery();
  void ReleaseOnly();
  void HideFinale();

  static void Declare(engine::Declaration<DeliverySpot>& d);
};

}  // namespace game
