#pragma once
// An item the player takes into the hands. Taking hides the world object (the caller
// shows its view model); dropping or throwing puts it back in front of the camera with a
// velocity, armed, and its first impact on a noisy surface sounds and draws the killer.
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_messages.h"
#include "game/items/interactable_item.h"

namespace engine {
template <class C>
class Declaration;
class Rigidbody;
}  // namespace engine

namespace game {

class KillerAI;
class PlayerViewMarker;

class PickupItem : public InteractableItem, public engine::PhysicsMessages {
  ENGINE_OBJECT(PickupItem, InteractableItem)

 public:
  // Landing here makes the quiet clip and no noise; the two noisy tags draw the killer.
  static constexpr const char* kQuietSurfaceTag = "QuietSurface";
  static constexpr const char* kNoisySurfaceTag = "NoisySurface";
  static constexpr const char* kNoisySurfaceTag2 = "NoisySurfaceHard";

  static constexpr float kThrowForce = 5.0f;
  static constexpr float kDropForce = 1.0f;
  static constexpr float kThrowDrop = -0.1f;
  static constexpr float kDropDrop = -0.3f;
  static constexpr float kImpactVolume = 0.75f;
  static constexpr float kSoftImpactVolume = 0.225f;
  static constexpr float kQuietLandingVolume = 0.2f;
  static constexpr float kPickupVolume = 1.0f;
  static constexpr float kSettleSeconds = 1.0f;

  engine::Ref<KillerAI> killer;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<PlayerViewMarker> viewMarker;
  engine::Ref<engine::GameObject> releaseObject;
  bool impactArmed = false;
  bool silentImpact = false;
  int impactSound = 0;
  std::string achievementId;

  void Start() override;

  // Drops whatever the hands hold first, then takes this item.
  void PickUp();
  // PickUp without dropping what the hands hold.
  void TakeIntoHands();
  void DropOrThrow(bool throwForward);
  void Release(const engine::Vector3& offset, const engine::Vector3& direction, float force);
  // Freezes a resting item; never the one in the hands (a drop in progress stays dynamic).
  void Park();

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Declare(engine::Declaration<PickupItem>& d);

 private:
  void HandleImpact(const std::string& tag);
  engine::IEnumerator Settle();
};

}  // namespace game
