#pragma once
// The launcher and its projectile. The same ParentedPickup sits on the world launcher
// and on its view model (slot 9); only the view model's instance is loaded and fired. A
// projectile is taken straight into the launcher while the launcher is the empty tool;
// fired, it bounces off anything but the killer, in whose body part it sticks.
#include "engine/core/behaviour.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/items/pickup_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class HeldItemHintPanel;
class ThrowablePickup;

class ParentedPickup : public PickupItem {
  ENGINE_OBJECT(ParentedPickup, PickupItem)

 public:
  static constexpr int kViewSlot = 9;
  static constexpr float kLaunchVolume = 0.6f;
  static inline const engine::Vector3 kMuzzleOffset{0.0f, 0.0f, -0.15f};

  bool loaded = false;
  engine::Ref<HeldItemHintPanel> toolFlags;
  engine::Ref<ThrowablePickup> projectile;
  float launchForce = 20.0f;
  // An OpenGate: the launcher can be taken only while it is open.
  engine::Ref<engine::MonoBehaviour> gate;
  float lastShotTime = 0.0f;

  void Update() override;

  void Interact() override;
  void Drop(bool throwForward) override;
  void Use() override;
  bool IsReadyToAct() const override { return loaded; }

  void Load(const engine::Ref<ThrowablePickup>& p);

  static void Declare(engine::Declaration<ParentedPickup>& d);
};

class ThrowablePickup : public PickupItem {
  ENGINE_OBJECT(ThrowablePickup, PickupItem)

 public:
  static constexpr float kStuckPushSpeed = 1.7f;
  static constexpr float kBounceKeep = 0.2f;
  static constexpr float kStickVolume = 0.3f;

  engine::Ref<ParentedPickup> launcher;
  engine::Ref<engine::Rigidbody> projectileBody;
  engine::Ref<engine::Collider> projectileCollider;
  bool flying = false;

  void Start() override;
  void Update() override;

  void Interact() override;
  void LoadDirect();

  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Declare(engine::Declaration<ThrowablePickup>& d);

 private:
  static bool LauncherWaitsForProjectile();
};

}  // namespace game
