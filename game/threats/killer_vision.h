#pragma once
// The killer's sight. Every frame it tests the line from the killer's eye to the player
// against the sight layers; while the player stays in its view-cone trigger and is seen
// (or a pursuit is on) it sends the killer after the player, and closer than 1.0 it
// makes the killer catch. With the killer passive (mode 5) it never pursues.
//
// Its object carries the view cone as two trigger colliders it switches while pursuing:
// the object's first collider is the idle cone, its second the (longer) pursuit cone.
// The killer widens or narrows the object's x scale. The object wants its own kinematic
// rigid body, so that the cone's contacts reach the vision and not the killer.
#include <array>

#include "engine/core/behaviour.h"
#include "engine/physics/physics_messages.h"

namespace engine {
template <class C>
class Declaration;
class Collider;
}  // namespace engine

namespace game {

class KillerAI;
class MusicDirector;
class PlayerCaptureHandler;

class KillerVision : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(KillerVision, engine::MonoBehaviour)

 public:
  // What blocks the line of sight; "Player" is also the player's tag.
  static constexpr std::array<const char*, 7> kSightLayers = {"Default", "TransparentFX", "Water", "UI",
                                                              "Blocking", "Item",          "Player"};
  static constexpr float kCatchDistance = 1.0f;

  engine::Ref<KillerAI> killer;
  engine::Ref<PlayerCaptureHandler> capture;
  engine::Ref<engine::Collider> idleCollider;
  engine::Ref<engine::Collider> pursuitCollider;
  float wideScale = 1.35f;
  float narrowScale = 0.6f;
  bool pursuing = false;
  bool sightBlocked = false;
  engine::Ref<MusicDirector> music;
  bool seeing = false;

  void Start() override;
  void Update() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  bool CanSeePlayer() const;
  void PursuePlayer();
  void PursuitStep();
  void CheckCatch();
  void SetCone(bool wide);

  static void Declare(engine::Declaration<KillerVision>& d);
};

}  // namespace game
