/*
 * Runs the killer through a loop of coroutine states: walk to a patrol point, search there, spawn,
 * then walk again. The patrol and investigate routines poll HasArrived once a frame and hand over
 * to the search through KillerAI::SetState. Investigating picks no destination itself, so one must
 * be given before that state is set. The base class starts and stops the routines, and the derived
 * states supply only the routine and the object that holds the animator.
 */
#include "game/threats/killer_state.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/data/declare.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/flow/music_director.h"
#include "game/threats/enemy_voice.h"
#include "game/threats/killer_ai.h"
#include "game/threats/killer_vision.h"
#include "game/threats/random_spawner.h"

namespace game {

void KillerState::Awake() {
  killer = GetComponent<KillerAI>();
  if (auto h = holder()) animator = h->GetComponent<engine::Animator>();
}

void KillerState::OnEnable() {
  // Stopping the old handle first keeps two copies of the routine from driving the killer at once.
  if (routine) StopCoroutine(routine);
  routine = StartCoroutine(Routine());
}

void KillerState::OnDisable() {
  if (routine) StopCoroutine(routine);
}

ENGINE_REGISTER(KillerState)

// ---- patrol -------------------------------------------------------------------------------

void KillerPatrolState::SendToRandomPoint() {
  const int count = static_cast<int>(patrolPoints.size());
  // One point is all there is to go to; without points the killer stays put.
  if (count == 0) return;
  // Slot 0 holds the last destination, so with five points the draw is 1 to 4.
  const int index = count == 1 ? 0 : engine::Random::Range(1, count);
  currentPoint = patrolPoints[static_cast<size_t>(index)];
  killer->GoTo(currentPoint->position(), 2);
  // The chosen point moves to slot 0, and the earlier one becomes eligible again.
  patrolPoints[static_cast<size_t>(index)] = patrolPoints[0];
  patrolPoints[0] = currentPoint;
}

engine::IEnumerator KillerPatrolState::Routine() {
  killer->SetMoveSpeed(0);
  if (killer->voice) killer->voice->PlayLine(0);
  killer->ResumeAgent();
  animator->SetInteger(KillerAI::kStateParameter, KillerAI::kStateNormal);
  killer->SetSearchCollider(false);
  SendToRandomPoint();
  // The killer may still count as arrived here. New points are sent, one a frame, until it does
  // not; otherwise the loop below would take the old arrival for the end of this walk.
  while (killer->HasArrived()) {
    SendToRandomPoint();
    co_yield nullptr;
  }
  while (true) {
    if (killer->HasArrived()) {
      killer->SetState(killer->searchState);
      co_return;
    }
    co_yield nullptr;
  }
}

void KillerPatrolState::Declare(engine::Declaration<KillerPatrolState>& d) {
  d.Field("patrolPoints", &KillerPatrolState::patrolPoints)
      .Field("animatorHolder", &KillerPatrolState::animatorHolder)
      .Method("SendToRandomPoint", &KillerPatrolState::SendToRandomPoint);
}

ENGINE_REGISTER(KillerPatrolState)

// ---- investigate ----------------------------------------------------------------------------

engine::IEnumerator KillerInvestigateState::Routine() {
  if (killer->voice) killer->voice->PlayLine(1);
  killer->SetMoveSpeed(1);
  // The chase music starts only if the player is in sight as the state begins; a later sighting is
  // not checked by this routine.
  if (killer->vision->seeing && killer->music) killer->music->chase = true;
  killer->ResumeAgent();
  animator->SetInteger(KillerAI::kStateParameter, KillerAI::kStateNormal);
  killer->SetSearchCollider(false);
  while (true) {
    if (killer->HasArrived()) {
      killer->SetState(killer->searchState);
      co_return;
    }
    co_yield nullptr;
  }
}

void KillerInvestigateState::Declare(engine::Declaration<KillerInvestigateState>& d) {
  d.Field("animatorHolder", &KillerInvestigateState::animatorHolder);
}

ENGINE_REGISTER(KillerInvestigateState)

// ---- search -------------------------------------------------------------------------------

engine::IEnumerator KillerSearchState::Routine() {
  if (killer->voice) killer->voice->PlayLine(2);
  killer->SetSearchCollider(true);
  killer->StopAgent();
  animator->set_speed(killer->searchUnit);
  animator->SetInteger(KillerAI::kStateParameter, KillerAI::kStatePause);
  // One factor sets both the animator speed and the wait: a searchUnit of 0.5 gives half speed and
  // 3 seconds.
  co_yield engine::WaitForSeconds(6.0f * killer->searchUnit);
  // The spawner has to sit on the same object as this state. It spawns once for each search that
  // runs its full time; disabling the state during the wait skips it.
  GetComponent<RandomSpawner>()->Spawn();
  killer->SetState(killer->patrolState);
}

void KillerSearchState::Declare(engine::Declaration<KillerSearchState>& d) {
  d.Field("animatorHolder", &KillerSearchState::animatorHolder);
}

ENGINE_REGISTER(KillerSearchState)

}  // namespace game
