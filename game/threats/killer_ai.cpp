/*
 * Drives one enemy through frame updates, events and coroutines that share a set of flags. Update
 * starts attacks and times footsteps, while noises and GoTo steer movement through SendAgent,
 * which refuses targets once the player is caught or dying. SetState swaps the active behaviour.
 * CatchRoutine runs the timed attack, with catchReady holding off a second one, and SetKnockedOut
 * starts RecoverRoutine, which later wakes and moves the killer. Start has to run first, because
 * it collects the references used afterwards.
 */
#include "game/threats/killer_ai.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/flow/game_context.h"
#include "game/flow/music_director.h"
#include "game/items/carryable_object.h"
#include "game/items/sound_library.h"
#include "game/player/first_person_motor.h"
#include "game/player/rigidbody_mouse_drag.h"
#include "game/player/virtual_joystick.h"
#include "game/threats/camera_look_at_target.h"
#include "game/threats/enemy_voice.h"
#include "game/threats/hiding_spot.h"
#include "game/threats/jump_scare.h"
#include "game/threats/killer_footsteps.h"
#include "game/threats/killer_state.h"
#include "game/threats/killer_vision.h"
#include "game/threats/level_exit_sequence.h"
#include "game/threats/player_capture_handler.h"

namespace game {

using engine::Ref;
using engine::Vector3;

namespace {

// Silent rather than failing when the level has no sound library or the clip is unset.
void PlayLibraryClip(SoundLibrary::Clip SoundLibrary::*clip, const Vector3& at, float volume) {
  if (!SoundLibrary::instance) return;
  if (auto c = (*SoundLibrary::instance).*clip) engine::AudioSource::PlayClipAtPoint(c, at, volume);
}

}  // namespace

// ---- start-up and frame -------------------------------------------------------------------

void KillerAI::Start() {
  // Copies the speeds of the current mode and queues the first patrol, so GameContext::instance
  // must be set by now.
  ApplyModeSettingsAndArm();
  agent = GetComponent<engine::NavMeshAgent>();
  patrolState = GetComponent<KillerPatrolState>();
  searchState = GetComponent<KillerSearchState>();
  investigateState = GetComponent<KillerInvestigateState>();
  // The search collider is the killer's own trigger (its body collider is solid).
  for (auto& c : GetComponents<engine::Collider>())
    if (c->isTrigger()) {
      searchCollider = c;
      break;
    }
  lookAt = GetComponent<CameraLookAtTarget>();
  footsteps = GetComponent<KillerFootsteps>();
  voice = GetComponent<EnemyVoice>();
  bodyDrag = GetComponent<RigidbodyMouseDrag>();
  carryables = engine::FindObjectsOfType<CarryableObject>();
  capture = engine::FindObjectOfType<PlayerCaptureHandler>();
  vision = engine::FindObjectOfType<KillerVision>();
  joystick = engine::FindObjectOfType<VirtualJoystick>();
  motor = engine::FindObjectOfType<FirstPersonMotor>();
  music = engine::FindObjectOfType<MusicDirector>();
  exit = engine::FindObjectOfType<LevelExitSequence>();
  animator = animatorHolder->GetComponent<engine::Animator>();
}

void KillerAI::Update() {
  // CatchRoutine clears catchReady when it goes ahead, which keeps later frames from starting
  // another. If it declines at once, catchReady stays true and the next frame tries again.
  if (huntsPlayer && !attacking && vision->seeing && CanSensePlayer() && catchReady) StartCoroutine(CatchRoutine());
  // Repeated every frame because SendAgent and CatchRoutine itself release the agent while the
  // attack still runs; this holds the killer in place until attacking clears.
  if (attacking) agent->set_isStopped(true);

  // An armed patrol counts as standing still: patrolArmed stays true until SendAgent hands out a
  // target, and no steps sound before that.
  if (!caught && !knockedOut && !patrolArmed && !(searchState && searchState->isActiveAndEnabled())) {
    const float interval = StepInterval();
    const float now = engine::Time::time();
    // The time advances only when a step is due outside an attack, so a step can follow directly
    // once an attack ends.
    if (now - lastStepTime > interval && !attacking) {
      if (footsteps) footsteps->PlayStep(footstepSource);
      lastStepTime = now;
    }
  }

  UpdateDragSound();

  // Exactly one of the two indicators shows, and neither is touched unless both are assigned.
  if (calmIndicator && huntIndicator) {
    const bool hunting = huntsPlayer && !subdued && !capture->frozen;
    huntIndicator->SetActive(hunting);
    calmIndicator->SetActive(!hunting);
  }
}

void KillerAI::UpdateDragSound() {
  if (!dragSound) return;
  const bool moving = (joystick && joystick->dragging) || (motor && motor->hasMoveInput);
  if (bodyDrag && bodyDrag->dragging && moving) {
    // Started only when silent, since calling Play each frame would keep restarting the clip.
    if (!dragSound->isPlaying()) dragSound->Play();
  } else {
    dragSound->Stop();
  }
}

// ---- hearing and moving -------------------------------------------------------------------

bool KillerAI::AgentUsable() const { return agent && agent->isActiveAndEnabled(); }

void KillerAI::SetStateParameter(int value) { animator->SetInteger(kStateParameter, value); }

void KillerAI::SetConeScale(float x) {
  Ref<engine::Transform> t = vision->transform();
  Vector3 s = t->localScale();
  s.x = x;
  t->set_localScale(s);
}

void KillerAI::SendAgent(const Vector3& target) {
  // A refusal changes nothing: the old destination stays on record and an armed patrol stays
  // armed.
  if (!AgentUsable() || playerDying || caught) return;
  agent->SetDestination(target);
  agent->set_isStopped(false);
  lastDestination = target;
  hasLastDestination = true;
  // Cancels the waiting patrol, so a ReturnToPatrol call still pending from start-up does nothing
  // when it fires.
  patrolArmed = false;
}

void KillerAI::HearNoise(const Ref<engine::Transform>& source, bool force) {
  const Vector3 at = source->position();
  // A noise close to the current target brings nothing new. With a stopping distance of 1, a noise
  // 0.6 from the last destination is dropped, unless force is set.
  if (!force && hasLastDestination && Vector3::Distance(lastDestination, at) <= agent->stoppingDistance()) return;
  if (playerDying || caught) return;
  SetConeScale(vision->narrowScale);
  // A noise ends the pursuit, and CatchRoutine declines while chasing is false.
  chasing = false;
  SendAgent(at);
  SetState(investigateState);
  // Runs a second later even if the killer is knocked out, so subdued alone does not tell whether
  // it is awake.
  Invoke("ClearSubdued", 1.0f);
}

void KillerAI::GoTo(const Vector3& target, int cone) {
  switch (cone) {
    case 0:
      SetConeScale(vision->narrowScale);
      chasing = true;
      break;
    case 1:
      SetConeScale(vision->narrowScale);
      chasing = false;
      break;
    case 2:
      SetConeScale(vision->wideScale);
      chasing = false;
      break;
    // Other values keep the cone and the chasing flag as they are, but the agent is still sent.
    default:
      break;
  }
  SendAgent(target);
}

nlohmann::json KillerAI::ActiveStateName() const {
  if (!activeState) return nullptr;
  return activeState->GetType().name;
}

// The old behaviour goes off before the new one comes on, and passing the active one switches it
// off and on again. The state must not be null. CatchRoutine enables and disables behaviours
// directly, so activeState does not record those changes.
void KillerAI::SetState(const Ref<engine::MonoBehaviour>& state) {
  if (activeState) activeState->set_enabled(false);
  activeState = state;
  state->set_enabled(true);
}

void KillerAI::SetMoveSpeed(int kind) {
  if (kind != 0 && kind != 1) return;
  const float speed = kind == 0 ? walkSpeed : runSpeed;
  // While catchReady is false, CatchRoutine owns the animation speed and only the agent changes
  // here. Otherwise a move speed of 2 gives an animation speed of 2.46.
  if (catchReady) animator->set_speed(speed * kAnimatorSpeedPerMoveSpeed);
  agent->set_speed(speed);
}

bool KillerAI::HasArrived() const {
  // While a path is still being computed, the remaining distance does not yet describe the new
  // target, so that is not an arrival.
  return AgentUsable() && agent->remainingDistance() <= agent->stoppingDistance() && !agent->pathPending();
}

void KillerAI::StopAgent() {
  if (AgentUsable()) agent->set_isStopped(true);
}

void KillerAI::ResumeAgent() {
  if (AgentUsable() && !CanSensePlayer()) agent->set_isStopped(false);
}

// The distance must lie above walkSpeed and at or below senseRange: with 2 and 20, a distance of 2
// gives false and 20 gives true. It is also false throughout an attack.
bool KillerAI::CanSensePlayer() const {
  const float d = Vector3::Distance(capture->transform()->position(), transform()->position());
  return d <= senseRange && !attacking && d > walkSpeed && vision->seeing && huntsPlayer;
}

// ---- catching and attacking ---------------------------------------------------------------

void KillerAI::Catch() {
  if (knockedOut || !vision->seeing || (exit && exit->running) || GameContext::instance->killerPassive || attacking)
    return;
  // The capture handler is told before the killer stops and poses.
  capture->OnCaught(true);
  StopAgent();
  animator->set_speed(1.0f);
  // A player who still counts as sensed leaves the animation state alone.
  if (!CanSensePlayer()) SetStateParameter(kStateCaught);
  // From here SendAgent and HearNoise refuse and footsteps are silent, until EndCatch clears the
  // flag.
  caught = true;
  if (lookAt) {
    lookAt->set_enabled(true);
    lookAt->active = true;
  }
  PlayLibraryClip(&SoundLibrary::caughtClip, transform()->position(), 0.7f);
}

void KillerAI::KillPlayer() {
  engine::Debug::Log("The killer strikes the player", this);
  capture->dead = true;
}

// One attack from wind-up to cool-down. With the default strikeDelay of 1 and chaseAfterStrike of
// 3, the waits add up to 0.7 + 1 + 0.5 + 3 + 3.2 = 8.4 seconds before catchReady returns.
engine::IEnumerator KillerAI::CatchRoutine() {
  if (capture->frozen || !chasing || !vision->seeing || subdued) co_return;
  catchReady = false;
  co_yield engine::WaitForSeconds(0.7f);

  // If the killer was subdued during the wind-up, the attack pose is skipped, but the routine runs
  // on so that catchReady is restored at its end.
  if (!subdued) {
    animator->set_speed(1.0f);
    SetStateParameter(kStateAttack);
    animState = kStateAttack;
    attacking = true;
    agent->set_speed(0.0f);
    // Its own position replaces the pursuit target, so the old path is dropped.
    if (AgentUsable()) agent->SetDestination(transform()->position());
    agent->set_isStopped(true);
  }
  engine::Debug::Log("The killer attacks", this);
  co_yield engine::WaitForSeconds(strikeDelay);

  // A noise can clear subdued while the killer still lies knocked out: it never strikes then.
  const bool canStrike = !subdued && !knockedOut;
  if (canStrike) PlayLibraryClip(&SoundLibrary::strikeClip, transform()->position(), 1.0f);
  // Sight is read again after the delay, so a player who got out of view in time survives,
  // although the strike sound still plays.
  if (vision->seeing && canStrike) KillPlayer();
  co_yield engine::WaitForSeconds(0.5f);

  if (AgentUsable()) agent->set_isStopped(false);
  // A noise or a GoTo with cone 1 or 2 may have ended the pursuit during the waits; the killer
  // then goes back to patrol instead of chasing on.
  if (!chasing) {
    SetStateParameter(kStatePause);
    agent->set_speed(walkSpeed);
    animator->set_speed(walkSpeed * kAnimatorSpeedPerMoveSpeed);
    patrolState->set_enabled(true);
  } else {
    investigateState->set_enabled(false);
    // The zero wait separates the two switches, so the behaviour really spends a moment disabled.
    co_yield engine::WaitForSeconds(0.0f);
    investigateState->set_enabled(true);
    animator->set_speed(runSpeed * kAnimatorSpeedPerMoveSpeed);
    agent->set_speed(runSpeed);
    SetConeScale(vision->narrowScale);
    if (AgentUsable()) agent->SetDestination(capture->transform()->position());
    // Saved before the pause speed overwrites it, so ResumeAfterPause can bring back the running
    // pace; a runSpeed of 4 saves 4.92.
    savedAnimatorSpeed = animator->speed();
    animator->set_speed(1.8f);
    SetStateParameter(kStatePause);
  }
  co_yield engine::WaitForSeconds(chaseAfterStrike);

  attacking = false;
  animState = 0;
  SetStateParameter(kStateNormal);
  // With attacking cleared the killer can move and sense again, but it cannot start another attack
  // during this cool-down.
  co_yield engine::WaitForSeconds(3.2f);
  catchReady = true;
}

void KillerAI::EndCatch() {
  if (AgentUsable() && !CanSensePlayer()) agent->set_isStopped(false);
  // Arming the patrol lets ReturnToPatrol act again and mutes footsteps until the next SendAgent.
  patrolArmed = true;
  SetState(patrolState);
  caught = false;
  if (lookAt) {
    lookAt->set_enabled(false);
    lookAt->active = false;
  }
  playerDying = false;
}

// ---- knock-out and recovery ---------------------------------------------------------------

void KillerAI::SetKnockedOut(bool ko) {
  // Set on waking as well, so a recovered killer starts no catch until ClearSubdued runs, which
  // HearNoise schedules.
  subdued = true;
  if (music) music->chase = false;
  // The animator and the agent are off while physics moves the body, so neither works against it.
  animator->set_enabled(!ko);
  agent->set_enabled(!ko);
  knockedOut = ko;
  if (bodyDrag) bodyDrag->set_enabled(ko);
  for (auto& part : carryables) part->SetPhysicsActive(ko);
  if (ko) {
    // One recovery at a time: a new knock-out starts the count again instead of adding
    // a second recovery that would later warp an awake killer.
    if (recoverRoutine_) StopCoroutine(recoverRoutine_);
    if (flashRoutine_) StopCoroutine(flashRoutine_);
    recoverRoutine_ = StartCoroutine(RecoverRoutine());
  }
}

engine::IEnumerator KillerAI::RecoverRoutine() {
  // The last three seconds are kept for the fade: a knockOutTime of 10 waits 7 here, then 3 more
  // below.
  co_yield engine::WaitForSeconds(knockOutTime - 3.0f);
  flashRoutine_ = StartCoroutine(FlashRoutine());
  co_yield engine::WaitForSeconds(3.0f);
  // The routine is about to finish, so its handle is dropped and a later knock-out has nothing
  // stale to stop.
  recoverRoutine_ = engine::Coroutine();
  SetKnockedOut(false);
  // Comes after SetKnockedOut(false), because the warp goes through the agent and that call
  // enables it again.
  Warp(FarthestPatrolPoint());
  if (JumpScare::instance) JumpScare::instance->knockDownActive = false;
  // A dragged body can end up tilted; this stands the killer upright.
  transform()->set_rotation(engine::Quaternion::identity());
  if (lookAt) {
    lookAt->set_enabled(false);
    lookAt->active = false;
  }
}

// A single fade from opaque to clear over three seconds, after which the normal material returns.
// Unset renderers or materials are skipped.
engine::IEnumerator KillerAI::FlashRoutine() {
  const std::array<Ref<engine::Renderer>, 3> renderers = {bodyRenderer1, bodyRenderer2, bodyRenderer3};
  auto give = [&](const Ref<engine::Material>& m) {
    for (auto& r : renderers)
      if (r && m) r->set_material(m);
  };
  give(fadeMaterial);
  if (fadeMaterial) fadeMaterial->set_color(engine::Color(1, 1, 1, 1));
  const float start = engine::Time::time();
  const float end = start + 3.0f;
  while (engine::Time::time() < end) {
    // Falls in a straight line with elapsed time, so 1.5 seconds in gives 0.5; the clamp keeps a
    // late frame from going below 0.
    const float alpha = 1.0f - engine::Mathf::Clamp((engine::Time::time() - start) / 3.0f, 0.0f, 1.0f);
    if (fadeMaterial) fadeMaterial->set_color(engine::Color(1, 1, 1, alpha));
    give(fadeMaterial);
    co_yield engine::WaitForFixedUpdate();
  }
  give(normalMaterial);
  flashRoutine_ = engine::Coroutine();
}

Vector3 KillerAI::FarthestPatrolPoint() const {
  const auto& points = patrolState->patrolPoints;
  // Without patrol points the killer recovers where it lies.
  if (points.empty()) return transform()->position();
  const Vector3 player = capture->transform()->position();
  Vector3 best = points[0]->position();
  for (auto& p : points) {
    const Vector3 at = p->position();
    // Straight-line distance, and the first of equals wins: for 5, 12 and 12 the second point is
    // chosen.
    if (Vector3::Distance(at, player) > Vector3::Distance(best, player)) best = at;
  }
  return best;
}

// ---- small operations -----------------------------------------------------------------------

void KillerAI::SetSearchCollider(bool on) { searchCollider->set_enabled(playerInContact ? false : on); }

void KillerAI::Warp(const Vector3& position) { agent->Warp(position); }

void KillerAI::ReturnToPatrol() {
  // Does nothing if a target was handed out in the meantime, since SendAgent disarms the patrol.
  if (patrolArmed) SetState(patrolState);
}

void KillerAI::StopChaseMusic() {
  if (music) music->chase = false;
}

void KillerAI::ClearSubdued() { subdued = false; }

void KillerAI::PauseAtHidingSpot() {
  if (!AgentUsable()) return;
  agent->set_isStopped(true);
  // ResumeAfterPause restores this value, so it is read before the pause speed is set.
  savedAnimatorSpeed = animator->speed();
  animator->set_speed(1.8f);
  SetStateParameter(kStatePause);
}

void KillerAI::ResumeAfterPause() {
  // While the player is sensed, the stop and the pause pose both stay in place.
  if (!AgentUsable() || CanSensePlayer()) return;
  agent->set_isStopped(false);
  animator->set_speed(savedAnimatorSpeed);
  SetStateParameter(kStateNormal);
}

void KillerAI::InspectHidingSpot(engine::Collider& other) {
  Ref<HidingSpot> spot = other.GetComponent<HidingSpot>();
  // Trigger-stay messages repeat while the contact lasts, and a spot that is already open needs no
  // further visit. The tagged object must carry a HidingSpot.
  if (spot->open) return;
  spot->Interact();
  PauseAtHidingSpot();
  // The pause grows with the agent's speed: at 2 it lasts 0.8 seconds.
  pauseTime = agent->speed() * 0.4f;
  Invoke("ResumeAfterPause", pauseTime);
}

// While this flag is set, SetSearchCollider keeps the search collider off even when asked to
// enable it.
void KillerAI::OnPlayerContactEnter(engine::Collider& other) {
  if (other.CompareTag(kPlayerTag)) playerInContact = true;
}

void KillerAI::OnPlayerContactExit(engine::Collider& other) {
  if (other.CompareTag(kPlayerTag)) playerInContact = false;
}

void KillerAI::OnHidingSpotContact(engine::Collider& other) {
  if (other.CompareTag(kHidingSpotTag)) InspectHidingSpot(other);
}

std::string KillerAI::GroundTag() const {
  engine::RaycastHit hit;
  // The line runs from the eye to two units under the killer's origin, so it crosses the floor the
  // killer stands on.
  const Vector3 below = transform()->position() - Vector3(0.0f, 2.0f, 0.0f);
  if (!engine::Physics::Linecast(eye->position(), below, hit, engine::LayerMask::GetMask({kGroundLayer})))
    return std::string();
  return hit.transform()->gameObject()->tag();
}

float KillerAI::StepInterval() const {
  const bool investigating = investigateState && investigateState->isActiveAndEnabled();
  // The running pace applies while investigating and also while catchReady is false. A stepLength
  // of 0.8 gives 0.4 seconds at speed 2 and 0.2 at speed 4.
  return stepLength / (!investigating && catchReady ? walkSpeed : runSpeed);
}

engine::RaycastHit KillerAI::LinecastFromEye(const Vector3& target, int mask) const {
  engine::RaycastHit hit;
  // The success result is dropped, so the caller has to tell a miss from the returned hit itself.
  engine::Physics::Linecast(eye->position(), target, hit, mask);
  return hit;
}

void KillerAI::ApplyModeSettings() {
  const int mode = GameContext::instance->mode;
  auto set = [&](float w, float r, float s, float k) {
    walkSpeed = w;
    runSpeed = r;
    searchUnit = s;
    knockOutTime = k;
  };
  switch (mode) {
    case 0: set(walkSpeed0, runSpeed0, searchUnit0, knockOutTime0); break;
    case 1: set(walkSpeed1, runSpeed1, searchUnit1, knockOutTime1); break;
    case 2: set(walkSpeed2, runSpeed2, searchUnit2, knockOutTime2); break;
    case 3: set(walkSpeed3, runSpeed3, searchUnit3, knockOutTime3); break;
    case 4: set(walkSpeed4, runSpeed4, searchUnit4, knockOutTime4); break;
    // Mode 5 pairs the speeds and search unit of mode 4 with the knock-out time of mode 1.
    case 5: set(walkSpeed4, runSpeed4, searchUnit4, knockOutTime1); break;
    // An unlisted mode keeps the values already in the fields.
    default: break;
  }
}

void KillerAI::ApplyModeSettingsAndArm() {
  ApplyModeSettings();
  // Armed before the delayed call, which acts only if the flag is still set when it fires.
  patrolArmed = true;
  Invoke("ReturnToPatrol", kFirstPatrolDelay);
}

// Invoke names ReturnToPatrol, ClearSubdued and ResumeAfterPause by string, so a rename has to
// change those strings and the entries here together.
void KillerAI::Declare(engine::Declaration<KillerAI>& d) {
  d.Field("attacking", &KillerAI::attacking)
      .Field("strikeDelay", &KillerAI::strikeDelay)
      .Field("chaseAfterStrike", &KillerAI::chaseAfterStrike)
      .Field("senseRange", &KillerAI::senseRange)
      .Field("calmIndicator", &KillerAI::calmIndicator)
      .Field("huntIndicator", &KillerAI::huntIndicator)
      .Field("huntsPlayer", &KillerAI::huntsPlayer)
      .Field("walkSpeed", &KillerAI::walkSpeed)
      .Field("runSpeed", &KillerAI::runSpeed)
      .Field("searchUnit", &KillerAI::searchUnit)
      .Field("knockOutTime", &KillerAI::knockOutTime)
      .Field("walkSpeed4", &KillerAI::walkSpeed4)
      .Field("runSpeed4", &KillerAI::runSpeed4)
      .Field("searchUnit4", &KillerAI::searchUnit4)
      .Field("knockOutTime4", &KillerAI::knockOutTime4)
      .Field("walkSpeed3", &KillerAI::walkSpeed3)
      .Field("runSpeed3", &KillerAI::runSpeed3)
      .Field("searchUnit3", &KillerAI::searchUnit3)
      .Field("knockOutTime3", &KillerAI::knockOutTime3)
      .Field("walkSpeed2", &KillerAI::walkSpeed2)
      .Field("runSpeed2", &KillerAI::runSpeed2)
      .Field("searchUnit2", &KillerAI::searchUnit2)
      .Field("knockOutTime2", &KillerAI::knockOutTime2)
      .Field("walkSpeed1", &KillerAI::walkSpeed1)
      .Field("runSpeed1", &KillerAI::runSpeed1)
      .Field("searchUnit1", &KillerAI::searchUnit1)
      .Field("knockOutTime1", &KillerAI::knockOutTime1)
      .Field("walkSpeed0", &KillerAI::walkSpeed0)
      .Field("runSpeed0", &KillerAI::runSpeed0)
      .Field("searchUnit0", &KillerAI::searchUnit0)
      .Field("knockOutTime0", &KillerAI::knockOutTime0)
      .Field("eye", &KillerAI::eye)
      .Field("normalMaterial", &KillerAI::normalMaterial)
      .Field("fadeMaterial", &KillerAI::fadeMaterial)
      .Field("dragSound", &KillerAI::dragSound)
      .Field("footstepSource", &KillerAI::footstepSource)
      .Field("bodyRenderer1", &KillerAI::bodyRenderer1)
      .Field("bodyRenderer2", &KillerAI::bodyRenderer2)
      .Field("bodyRenderer3", &KillerAI::bodyRenderer3)
      .Field("respawnPoint", &KillerAI::respawnPoint)
      .Field("animatorHolder", &KillerAI::animatorHolder)
      .Field("patrolArmed", &KillerAI::patrolArmed)
      .Field("caught", &KillerAI::caught)
      .Field("knockedOut", &KillerAI::knockedOut)
      .Field("chasing", &KillerAI::chasing)
      .Field("playerDying", &KillerAI::playerDying)
      .Field("stepLength", &KillerAI::stepLength)
      .Field("playerInContact", &KillerAI::playerInContact)
      .Field("subdued", &KillerAI::subdued)
      .Field("catchReady", &KillerAI::catchReady)
      .Field("animState", &KillerAI::animState)
      .ReadOnly("lastDestination", &KillerAI::lastDestination)
      .ReadOnly("hasLastDestination", &KillerAI::hasLastDestination)
      .ReadOnly("activeState", &KillerAI::ActiveStateName)
      .Method("ReturnToPatrol", &KillerAI::ReturnToPatrol)
      .Method("ClearSubdued", &KillerAI::ClearSubdued)
      .Method("ResumeAfterPause", &KillerAI::ResumeAfterPause)
      .Method("StopChaseMusic", &KillerAI::StopChaseMusic)
      .Method("EndCatch", &KillerAI::EndCatch)
      .Method("KillPlayer", &KillerAI::KillPlayer)
      .Method("SetKnockedOut", &KillerAI::SetKnockedOut)
      .Routine("CatchRoutine", &KillerAI::CatchRoutine)
      .Routine("RecoverRoutine", &KillerAI::RecoverRoutine)
      .Routine("FlashRoutine", &KillerAI::FlashRoutine);
}

ENGINE_REGISTER(KillerAI)

}  // namespace game
