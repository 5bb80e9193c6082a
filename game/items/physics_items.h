#pragma once
// Item scripts that work through physics: a set of bodies dropped by using a held item on
// it, a pickup that becomes takeable only once knocked away, a loose prop that falls when
// walked into and alerts the killer, and the scene's way to empty the hands.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_messages.h"
#include "engine/physics/rigidbody.h"
#include "game/items/interactable_item.h"
#include "game/items/pickup_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;

class PhysicsDropItem : public InteractableItem {
  ENGINE_OBJECT(PhysicsDropItem, InteractableItem)

 public:
  static constexpr int kViewSlot = 10;
  static constexpr float kDropDelay = 0.16f;
  static constexpr float kSpin = -3.0f;
  static constexpr float kDropVolume = 0.2f;

  std::vector<engine::Ref<engine::Rigidbody>> bodies;
  engine::Ref<engine::AudioSource> dropSource;  // optional
  engine::Ref<engine::Collider> dropCollider;
  engine::Ref<engine::GameObject> useLayerObject;
  bool done = false;

  void Start() override;
  void Update() override;
  // Works once.
  void Interact() override;

  static void Declare(engine::Declaration<PhysicsDropItem>& d);

 private:
  engine::IEnumerator DropRoutine();
};

class TimedThrowPickup : public PickupItem {
  ENGINE_OBJECT(TimedThrowPickup, PickupItem)

 public:
  static constexpr int kViewSlot = 20;
  static constexpr float kSettleCheckSeconds = 3.0f;
  static constexpr float kMinDisplacement = 1.0f;
  // The layer number the look ray takes it on ("Item").
  static constexpr int kTakeableLayer = 9;

  engine::Vector3 restPosition;
  engine::Ref<engine::Rigidbody> restBody;
  bool displaced = false;
  engine::Coroutine checkRoutine;

  void Start() override;
  void Update() override;

  void Interact() override;
  void Drop(bool throwForward) override { DropOrThrow(throwForward); }

  void StartSettleCheck();

  static void Declare(engine::Declaration<TimedThrowPickup>& d);

 private:
  engine::IEnumerator SettleCheck();
};

class ThrowablePhysicsProp : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(ThrowablePhysicsProp, engine::MonoBehaviour)

 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kThrownLayer = "Pickable";
  static constexpr const char* kSettledLayer = "Floor";
  static constexpr float kImpactVolume = 0.75f;
  // Whole seconds before the prop puts itself back, 18 to 39.
  static constexpr int kResetMinSeconds = 18;
  static constexpr int kResetMaxSecondsExclusive = 40;

  engine::Ref<KillerAI> killer;
  engine::Ref<engine::Rigidbody> body;
  bool armed = false;
  bool thrownLayerSet = false;
  engine::Vector3 restPosition;
  engine::Quaternion restRotation;
  bool triggerArmed = false;
  std::string achievementId;

  void Awake() override;
  void Start() override;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // The fall without the player's touch and without the reset.
  void Launch();
  void ResetPose();

  static void Declare(engine::Declaration<ThrowablePhysicsProp>& d);

 private:
  engine::IEnumerator ResetRoutine();
};

class ReleaseAllTrigger : public engine::MonoBehaviour {
  ENGINE_OBJECT(ReleaseAllTrigger, engine::MonoBehaviour)

 public:
  void Fire();

  static void Declare(engine::Declaration<ReleaseAllTrigger>& d);
};

}  // namespace game
