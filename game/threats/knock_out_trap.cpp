/*
 * Runs a trap that fires once. Update settles whether it is still armed and whether the player
 * counts as crouching; OnTriggerEnter uses that to filter contacts and passes the rest to
 * HandleHit. There the camera shake, particles and sound come first and do not depend on distance,
 * while the knock-out, the death and the scattering need the object that was hit to be in range.
 * Nothing here arms the trap again.
 */
#include "game/threats/knock_out_trap.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/items/hud_value_message.h"
#include "game/items/scene_flag.h"
#include "game/player/camera_shake.h"
#include "game/player/first_person_motor.h"
#include "game/player/player_action_input.h"
#include "game/threats/killer_ai.h"
#include "game/threats/player_capture_handler.h"

namespace game {

void EnemyHitReaction::Start() { actionInput = engine::FindObjectOfType<PlayerActionInput>(); }

void EnemyHitReaction::Update() {
  // The crouch is read from the motor on the player's object. Without `crouchSafe` the mode keeps
  // its initial false, and a crouching player sets the trap off like a standing one.
  if (crouchSafe && player)
    if (auto motor = player->GetComponent<FirstPersonMotor>()) crouchMode = motor->crouched;
  // A level without the flag keeps its traps armed.
  if (SceneFlag::instance && !SceneFlag::instance->flag) armed = false;
  // Repeated each frame, so the visual also disappears when the trap was disarmed by the flag and
  // not by a hit.
  if (!armed && armedVisual) armedVisual->SetActive(false);
}

void EnemyHitReaction::OnTriggerEnter(engine::Collider& other) {
  // In crouch mode only the killer's tag counts, so the killer can still set the trap off while
  // the player crouches.
  const bool counts = crouchMode ? other.CompareTag(kKillerTag)
                                 : other.CompareTag(KillerAI::kPlayerTag) || other.CompareTag(kKillerTag);
  if (counts) HandleHit(other.gameObject());
}

bool EnemyHitReaction::WithinRange(const engine::GameObject& go) const {
  // Measured between object positions, not collider surfaces, and the limit itself counts: with a
  // range of 6, a distance of exactly 6 is inside. A large trigger can therefore fire for an
  // object that is out of range.
  return engine::Vector3::Distance(transform()->position(), go.transform()->position()) <= range;
}

void EnemyHitReaction::KnockOutKiller() {
  if (killer) killer->SetKnockedOut(true);
  if (auto message = engine::FindObjectOfType<HudValueMessage>()) message->Show();
}

void EnemyHitReaction::HandleHit(const engine::Ref<engine::GameObject>& hit) {
  if (!armed || !hit) return;
  // Cleared before any effect, so a second contact finds the trap spent.
  armed = false;
  if (CameraShake::instance) CameraShake::instance->Shake();
  if (particles) particles->Play();
  if (armedVisual) armedVisual->SetActive(false);
  PlaySoundOnce();
  const bool inRange = WithinRange(*hit);
  if (hit->CompareTag(kKillerTag) && inRange) {
    KnockOutKiller();
    ScatterBodies(*transform());
    // The killer set the trap off, but a player standing close enough dies as well. The distance
    // is again taken from the trap, not from the killer.
    if (player && WithinRange(*player->gameObject())) {
      player->dead = true;
      ScatterBodies(*hit->transform());
    }
  } else if (hit->CompareTag(KillerAI::kPlayerTag) && inRange) {
    if (player) player->dead = true;
    if (actionInput) actionInput->ReleaseAll();
    ScatterBodies(*transform());
    if (killer && killer->gameObject() == hit) KnockOutKiller();
    ScatterBodies(*hit->transform());
  }
}

void EnemyHitReaction::ScatterBodies(const engine::Component& root) {
  for (const auto& body : root.GetComponentsInChildren<engine::Rigidbody>()) {
    // The magnitude is only an upper limit for each body, because the random vector has a length
    // of up to 1: a vector of length 0.5 with a magnitude of 8 gives an impulse of 4.
    const float magnitude = engine::Random::Range(impulseMinimum, impulseMaximum);
    body->AddForce(engine::Random::insideUnitSphere() * magnitude, engine::ForceMode::Impulse);
  }
}

void EnemyHitReaction::PlaySoundOnce() {
  if (soundPlayed) return;
  // The flag is set even when no source is assigned, so it records the attempt and not an audible
  // sound.
  soundPlayed = true;
  if (sound) sound->Play();
}

void EnemyHitReaction::Declare(engine::Declaration<EnemyHitReaction>& d) {
  using E = EnemyHitReaction;
  d.Field("crouchSafe", &E::crouchSafe)
      .Field("particles", &E::particles)
      .Field("impulseMinimum", &E::impulseMinimum)
      .Field("impulseMaximum", &E::impulseMaximum)
      .Field("killer", &E::killer)
      .Field("armed", &E::armed)
      .Field("player", &E::player)
      .Field("armedVisual", &E::armedVisual)
      .Field("sound", &E::sound)
      .Field("range", &E::range)
      .ReadOnly("soundPlayed", &E::soundPlayed)
      .ReadOnly("crouchMode", &E::crouchMode)
      .Method("PlaySoundOnce", &E::PlaySoundOnce);
}

ENGINE_REGISTER(EnemyHitReaction)

}  // namespace game
