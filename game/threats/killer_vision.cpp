/*
 * Turns sight and cone contacts into pursuit and capture. Update refreshes `seeing` each frame,
 * and the trigger callbacks read it while the player is inside the cone. A pursuit begins only on
 * sight, but then lasts without sight until the player leaves the cone or `sightBlocked` is set.
 * The collider switching follows the same state, so the cone in use changes along with the
 * pursuit.
 */
#include "game/threats/killer_vision.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "game/flow/game_context.h"
#include "game/flow/music_director.h"
#include "game/threats/killer_ai.h"
#include "game/threats/killer_state.h"
#include "game/threats/player_capture_handler.h"

namespace game {

void KillerVision::Start() {
  killer = engine::FindObjectOfType<KillerAI>();
  capture = engine::FindObjectOfType<PlayerCaptureHandler>();
  auto colliders = GetComponents<engine::Collider>();
  // With fewer than two colliders the missing reference stays empty, and the later switches skip
  // it.
  if (colliders.size() > 0) idleCollider = colliders[0];
  if (colliders.size() > 1) pursuitCollider = colliders[1];
  music = engine::FindObjectOfType<MusicDirector>();
}

bool KillerVision::CanSeePlayer() const {
  const int mask = engine::LayerMask::GetMask(std::vector<std::string>(kSightLayers.begin(), kSightLayers.end()));
  engine::RaycastHit hit;
  // The player counts as seen only if the hit reported on the line carries the player's tag. An
  // obstacle in front gives its own tag, and a line that hits nothing also means unseen, so the
  // player's collider must be on one of the sight layers.
  if (!engine::Physics::Linecast(killer->eye->position(), capture->transform()->position(), hit, mask)) return false;
  return hit.transform()->gameObject()->CompareTag(KillerAI::kPlayerTag);
}

void KillerVision::Update() {
  seeing = CanSeePlayer();
  // Losing sight alone does not end the music; the pursuit has to be over as well.
  if (!seeing && !pursuing) killer->StopChaseMusic();
}

void KillerVision::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag(KillerAI::kPlayerTag)) return;
  if (killer->caught) return;
  // A passive killer skips only the pursuit; the catch test still runs.
  if (!GameContext::instance->killerPassive) PursuitStep();
  CheckCatch();
}

void KillerVision::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(KillerAI::kPlayerTag)) return;
  pursuing = false;
  if (idleCollider) idleCollider->set_enabled(true);
  if (pursuitCollider) pursuitCollider->set_enabled(false);
}

void KillerVision::PursuitStep() {
  if (seeing) {
    if (!sightBlocked) {
      PursuePlayer();
      pursuing = true;
    } else {
      pursuing = false;
    }
    // The longer cone is switched on at the first sighting, so the player has to get further away
    // before OnTriggerExit ends the pursuit.
    if (idleCollider) idleCollider->set_enabled(false);
    if (pursuitCollider) pursuitCollider->set_enabled(true);
  } else if (pursuing) {
    // Out of sight but still in the cone, the player's current position goes on being the target.
    if (sightBlocked) pursuing = false;
    else PursuePlayer();
  }
}

void KillerVision::CheckCatch() {
  const float d = engine::Vector3::Distance(killer->transform()->position(), capture->transform()->position());
  // The comparison is strict: 0.99 catches, exactly 1.0 does not.
  if (d < kCatchDistance && !sightBlocked) killer->Catch();
}

void KillerVision::PursuePlayer() {
  const engine::Vector3 target = capture->GroundPointBelow();
  // The destination comes before the state change because the investigate routine tests HasArrived
  // in its first pass, before any wait.
  killer->GoTo(target, 0);
  killer->SetState(killer->investigateState);
}

void KillerVision::SetCone(bool wide) { killer->SetConeScale(wide ? wideScale : narrowScale); }

void KillerVision::Declare(engine::Declaration<KillerVision>& d) {
  d.Field("wideScale", &KillerVision::wideScale)
      .Field("narrowScale", &KillerVision::narrowScale)
      .Field("pursuing", &KillerVision::pursuing)
      .Field("sightBlocked", &KillerVision::sightBlocked)
      .Field("seeing", &KillerVision::seeing)
      .Method("PursuePlayer", &KillerVision::PursuePlayer)
      .Method("PursuitStep", &KillerVision::PursuitStep)
      .Method("CheckCatch", &KillerVision::CheckCatch);
}

ENGINE_REGISTER(KillerVision)

}  // namespace game
