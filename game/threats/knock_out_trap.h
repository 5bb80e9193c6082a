#pragma once
// EnemyHitReaction: a one-shot proximity trap. The first killer or player to set it off
// shakes the camera and plays its effect; within `range` of the trap the killer is knocked
// out (and the knock-out time shown) and the player dies. It disarms after going off, even
// with nothing in range, and whenever the scene's flag is cleared. With `crouchSafe` a
// crouching player walks over it.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_messages.h"

namespace engine {
template <class C>
class Declaration;
class AudioSource;
class Component;
class ParticleSystem;
}  // namespace engine

namespace game {

class KillerAI;
class PlayerActionInput;
class PlayerCaptureHandler;

class EnemyHitReaction : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(EnemyHitReaction, engine::MonoBehaviour)

 public:
  static constexpr const char* kKillerTag = "Killer";

  bool crouchSafe = false;
  engine::Ref<engine::ParticleSystem> particles;
  engine::Ref<PlayerActionInput> actionInput;
  float impulseMinimum = 5.0f;
  float impulseMaximum = 10.0f;
  bool soundPlayed = false;
  engine::Ref<KillerAI> killer;
  bool armed = true;
  engine::Ref<PlayerCaptureHandler> player;
  engine::Ref<engine::GameObject> armedVisual;
  engine::Ref<engine::AudioSource> sound;
  float range = 6.0f;
  bool crouchMode = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void HandleHit(const engine::Ref<engine::GameObject>& hit);
  // A random impulse on every rigid body under `root`, the root's own included.
  void ScatterBodies(const engine::Component& root);
  void PlaySoundOnce();

  static void Declare(engine::Declaration<EnemyHitReaction>& d);

 private:
  void KnockOutKiller();
  bool WithinRange(const engine::GameObject& go) const;
};

}  // namespace game
