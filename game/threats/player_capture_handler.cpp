/*
 * Takes the player through a capture: controls are frozen, one death routine runs, and it ends in
 * a respawn or in the final sequence. A death starts either from the dead flag polled in Update or
 * from BeginDeath, which OnCaught schedules, and both must pass ClaimDeath first. The respawn path
 * then gives the state back in steps: captured at the respawn, frozen after its animation,
 * deathRunning once the killer is released. The controlled fall and the timed move to a point use
 * the same movement switch as the capture.
 */
#include "game/threats/player_capture_handler.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/scene_manager.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/flow/hud_panels.h"
#include "game/flow/main_menu.h"
#include "game/flow/music_director.h"
#include "game/flow/quality_settings_applier.h"
#include "game/items/held_item_views.h"
#include "game/items/player_view_marker.h"
#include "game/items/sound_library.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/player/mouse_look.h"
#include "game/player/player_action_input.h"
#include "game/player/simple_character_mover.h"
#include "game/threats/body_parts_scatter.h"
#include "game/threats/camera_look_at_target.h"
#include "game/threats/jump_scare.h"
#include "game/threats/killer_ai.h"
#include "game/threats/killer_vision.h"
#include "game/flow/panel_move_sequence.h"
#include "game/threats/round_randomizer.h"

namespace game {

using engine::Ref;
using engine::Vector3;

namespace {

// The panel is named by a pointer to member, so the missing-HUD and missing-panel checks sit in
// one place and callers need none.
void SetPanel(HudPanels::Panel HudPanels::*panel, bool on) {
  if (!HudPanels::instance) return;
  if (const auto& p = (*HudPanels::instance).*panel) p->SetActive(on);
}

void StopChase(const Ref<MusicDirector>& music) {
  if (music) music->chase = false;
}

}  // namespace

void PlayerCaptureHandler::Start() {
  killer = engine::FindObjectOfType<KillerAI>();
  motor = GetComponent<FirstPersonMotor>();
  cameraMotion = GetComponent<FirstPersonCameraMotion>();
  music = engine::FindObjectOfType<MusicDirector>();
  quality = engine::FindObjectOfType<QualitySettingsApplier>();
  jumpScare = engine::FindObjectOfType<JumpScare>();
  panelSequence = engine::FindObjectOfType<PanelMoveSequence>();
  if (auto marker = engine::FindObjectOfType<PlayerViewMarker>()) musicSource = marker->GetComponent<engine::AudioSource>();
  // The true argument includes inactive children, so the look-at component is found even while it
  // is switched off; OnCaught enables it.
  lookAt = GetComponentInChildren<CameraLookAtTarget>(true);
  // A prefab cannot name the level's killer, so the player's view turns to it by default.
  if (lookAt && !lookAt->target && killer) lookAt->target = killer->eye ? killer->eye : killer->transform();
  // The camera animator is taken by position, the first child of the player's first child, so
  // reordering that hierarchy leaves the camera states without their animator.
  if (transform()->childCount() > 0 && transform()->GetChild(0)->childCount() > 0)
    cameraAnimator = transform()->GetChild(0)->GetChild(0)->GetComponent<engine::Animator>();

  if (QualitySettingsApplier::instance && QualitySettingsApplier::instance->simpleControls) {
    SetSimpleControlsEnabled(false);
    StartCoroutine(SimpleControlsDelay());
  }
}

engine::IEnumerator PlayerCaptureHandler::SimpleControlsDelay() {
  co_yield engine::WaitForSeconds(kSimpleControlsDelay);
  // The setting is read again after the 7 seconds, so simple controls turned off in the meantime
  // stay off.
  if (QualitySettingsApplier::instance && QualitySettingsApplier::instance->simpleControls)
    SetSimpleControlsEnabled(true);
}

void PlayerCaptureHandler::SetSimpleControlsEnabled(bool on) {
  if (auto walker = GetComponentInChildren<SimpleCharacterMover>(true)) walker->set_enabled(on);
  if (auto look = GetComponentInChildren<CursorLockMouseLook>(true)) look->set_enabled(on);
}

void PlayerCaptureHandler::Update() {
  // A strike that lands while a death routine holds the guard is dropped here. Left set, the flag
  // would start a second death as soon as the guard was released.
  if (dead && deathRunning) {
    // The capture already has its death routine: this strike is part of it.
    dead = false;
  } else if (!deathStarted && dead && ClaimDeath()) {
    engine::Debug::Log("The player is caught", this);
    killer->StopAgent();
    killer->caught = true;
    SetPanel(&HudPanels::panel1, true);
    deathStarted = true;
    dead = false;
    StopChase(music);
    SetMovementEnabled(false);
    frozen = true;
    captured = true;
    StartCoroutine(DeathRoutine());
    StartCoroutine(DeathStartedReset());
  }
  if (falling) {
    // The fall has a constant speed with no acceleration: at 9 units per second and 60 frames per
    // second the player drops 0.15 units a frame, until OnTriggerEnter meets the floor.
    Vector3 p = transform()->position();
    p.y -= fallSpeed * engine::Time::deltaTime();
    transform()->set_position(p);
  }
}

engine::IEnumerator PlayerCaptureHandler::DeathStartedReset() {
  // This runs out before the death guard does: the respawn path holds deathRunning for at least
  // 7.8 + 5 = 12.8 seconds, against 10 here.
  co_yield engine::WaitForSeconds(kDeathStartedReset);
  deathStarted = false;
}

bool PlayerCaptureHandler::ClaimDeath() {
  if (deathRunning) return false;
  deathRunning = true;
  return true;
}

// Ends what SetControlsLocked(true) began: touching a collider with the floor tag unlocks the
// controls, restores movement and stops the fall.
void PlayerCaptureHandler::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(kFloorTag)) return;
  controlsLocked = false;
  SetMovementEnabled(true);
  falling = false;
}

void PlayerCaptureHandler::SetControlsLocked(bool locked) {
  controlsLocked = locked;
  SetMovementEnabled(!locked);
  falling = locked;
}

void PlayerCaptureHandler::SetMovementEnabled(bool on) {
  if (motor) motor->set_enabled(on);
  if (cameraMotion) cameraMotion->set_enabled(on);
}

void PlayerCaptureHandler::OnCaught(bool withCamera) {
  engine::Debug::Log("The player is caught", this);
  StopChase(music);
  SetMovementEnabled(false);
  frozen = true;
  captured = true;
  // Without the camera the player is only frozen; no death is scheduled, so it has to come from
  // the dead flag or a separate BeginDeath call.
  if (!withCamera) return;
  if (lookAt) {
    lookAt->set_enabled(true);
    lookAt->active = true;
  }
  if (engine::FindObjectOfType<HeldItemViews>(true)) HeldItemViews::HideAllHeld();
  if (PlayerActionInput::instance) PlayerActionInput::instance->ReleaseAll();
  // The half second leaves room for a strike to come first. If dead is set 0.2 seconds after the
  // catch, Update claims the death and the BeginDeath due at 0.5 returns without doing anything.
  Invoke("BeginDeath", kBeginDeathDelay);
}

void PlayerCaptureHandler::BeginDeath() {
  if (!ClaimDeath()) return;
  SetPanel(&HudPanels::panel1, true);
  // With scatterOnDeath set the camera plays no death state; otherwise the motor's crouch flag
  // picks the crouched or the standing one, and a missing motor counts as standing.
  if (!scatterOnDeath && cameraAnimator)
    PlayCameraState(motor && motor->crouched ? kCrouchedDeathState : kStandingDeathState);
  StartCoroutine(DeathRoutine());
}

// Freezes the player like OnCaught but neither claims nor schedules a death.
void PlayerCaptureHandler::PlayCaptureAnimation() {
  if (cameraAnimator) PlayCameraState(kCaptureState);
  StopChase(music);
  SetMovementEnabled(false);
  frozen = true;
  captured = true;
}

// Does not check cameraAnimator, so callers must. Rebind resets the animator before the new state
// starts, so nothing carries over from the previous one.
void PlayerCaptureHandler::PlayCameraState(const char* state) {
  cameraAnimator->set_enabled(true);
  cameraAnimator->Rebind();
  cameraAnimator->Play(state);
}

// Expects the caller to have claimed deathRunning. Detaching the body parts and hiding the trio
// are undone only on the respawn path, by Restore and ShowTrio.
engine::IEnumerator PlayerCaptureHandler::DeathRoutine() {
  if (scatter) scatter->Detach();
  if (jumpScare) {
    jumpScare->PlayScareSound();
    jumpScare->HideTrio();
  }
  RoundRandomizer& round = *RoundRandomizer::instance;
  // The catch is counted before the limit is tested, so the current death can itself be the one
  // that leads to the final sequence.
  round.AddCatch();
  engine::Debug::Log("Deaths: " + std::to_string(round.GetCatchCount()), this);
  if (round.IsCatchLimitReached()) {
    StartCoroutine(FinalRoutine());
    // deathRunning stays set on this path, so no further strike or BeginDeath can count another
    // death while the final sequence runs.
    co_return;
  }
  if (jumpScare) co_yield engine::WaitForSeconds(jumpScare->scareShowDelay);
  if (jumpScare && jumpScare->scareObject) jumpScare->scareObject->SetActive(true);
  if (jumpScare) co_yield engine::WaitForSeconds(jumpScare->scareShowTime);

  // The respawn step.
  engine::Debug::Log("The player respawns", this);
  SetPanel(&HudPanels::panel7, true);
  // A hide still pending from before would close the panel just shown too early. Counted from
  // here, the sting plays at 1.2 seconds, the panel closes at 4, control returns at 7.8 and the
  // killer is released at 12.8.
  CancelInvoke("HideDeathPanel");
  Invoke("PlayDeathSting", kDeathStingDelay);
  Invoke("HideDeathPanel", kHideDeathPanelDelay);
  killer->Warp(killer->respawnPoint->position());
  killer->playerDying = true;
  if (lookAt) {
    lookAt->active = false;
    lookAt->set_enabled(false);
  }
  // Cleared well before frozen, which lasts until the respawn animation has ended.
  captured = false;
  SetPanel(&HudPanels::panel1, false);
  SetPanel(&HudPanels::panel2, true);
  transform()->set_position(respawnPosition);
  transform()->set_eulerAngles(respawnEuler);
  if (PlayerActionInput::instance) PlayerActionInput::instance->ToggleCrouch(true);
  if (jumpScare && jumpScare->scareObject) jumpScare->scareObject->SetActive(false);
  if (cameraAnimator && cameraAnimator->transform()->childCount() > 0)
    cameraAnimator->transform()->GetChild(0)->set_localEulerAngles(Vector3::zero());
  // A floor contact during the scare waits turns movement back on through OnTriggerEnter, so it is
  // switched off again for the respawn animation.
  SetMovementEnabled(false);
  if (cameraAnimator) PlayCameraState(kRespawnState);
  if (panelSequence) panelSequence->Run(2);
  if (scatter) scatter->Restore();
  co_yield engine::WaitForSeconds(kRespawnAnimationTime);

  SetMovementEnabled(true);
  frozen = false;
  if (jumpScare) jumpScare->ShowTrio();
  co_yield engine::WaitForSeconds(kReleaseKillerDelay);

  // The guard is released only after the killer's catch has ended, which gives the player 5
  // seconds of free movement before another death can be claimed.
  killer->EndCatch();
  deathRunning = false;
}

// Takes 5 + 14 + 1.6 = 20.6 seconds up to the scene load. The killer is switched off after the
// first 5, and control is not given back.
engine::IEnumerator PlayerCaptureHandler::FinalRoutine() {
  engine::Debug::Log("The final sequence begins", this);
  co_yield engine::WaitForSeconds(5.0f);
  SetPanel(&HudPanels::panel4, false);
  SetPanel(&HudPanels::panel5, false);
  SetPanel(&HudPanels::panel13, false);
  SetPanel(&HudPanels::panel8, true);
  if (finalObject) finalObject->SetActive(true);
  if (panelSequence) panelSequence->Run(2);
  killer->gameObject()->SetActive(false);
  co_yield engine::WaitForSeconds(14.0f);
  SetPanel(&HudPanels::panel9, true);
  co_yield engine::WaitForSeconds(1.6f);
  engine::SceneManager::LoadScene(MainMenu::kReturnScene);
}

// Takes over the audio source on the view marker's object: its clip, loop flag and volume are
// overwritten and not put back here.
void PlayerCaptureHandler::PlayDeathSting() {
  if (!SoundLibrary::instance || !musicSource) return;
  musicSource->set_clip(SoundLibrary::instance->deathStingClip);
  musicSource->set_loop(false);
  musicSource->set_volume(kDeathStingVolume);
  musicSource->Play();
}

void PlayerCaptureHandler::HideDeathPanel() { SetPanel(&HudPanels::panel7, false); }

void PlayerCaptureHandler::MoveTo(const Ref<engine::Transform>& target, float speed) {
  // A stopped routine never reaches its own cleanup. Its replacement sets sightBlocked again and
  // clears it at the end, so the killer's sight is still restored.
  if (moveRoutine) StopCoroutine(moveRoutine);
  moveRoutine = StartCoroutine(MoveRoutine(target, speed));
}

// The target is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first yield.
engine::IEnumerator PlayerCaptureHandler::MoveRoutine(Ref<engine::Transform> target, float speed) {
  Ref<KillerVision> vision = killer ? killer->vision : Ref<KillerVision>();
  if (vision) vision->sightBlocked = true;
  SetMovementEnabled(false);
  float elapsed = 0.0f;
  // Speed sets both the duration and the pull. At speed 3 the move lasts 3 / 2.5 = 1.2 seconds,
  // and at 60 frames per second each frame covers 0.05 of the remaining distance, so it slows down
  // and stops about 2.5 percent short of the target. A speed of zero or less skips the loop.
  while (speed / 2.5f > elapsed) {
    const Vector3 p = transform()->position();
    const float step = engine::Mathf::Clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    transform()->set_position(p + (target->position() - p) * step);
    elapsed += engine::Time::deltaTime();
    co_yield nullptr;
  }
  // A player captured during the move stays locked; the death routine gives movement back later.
  if (!captured) SetMovementEnabled(true);
  if (vision) vision->sightBlocked = false;
  moveRoutine = engine::Coroutine();
}

Vector3 PlayerCaptureHandler::GroundPointBelow() const {
  const Vector3 from = transform()->position();
  const int objects = engine::LayerMask::NameToLayer(KillerAI::kGroundObjectLayer);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, Vector3::down(), hit, kGroundProbeLength,
                                engine::LayerMask::GetMask({KillerAI::kGroundLayer, KillerAI::kGroundObjectLayer})))
    // Not the world origin: with no ground in reach the killer runs to the player itself.
    return from;
  // An unknown layer name gives a negative index, which must not be compared with the hit object's
  // layer. For plain ground the hit point is used: a player at height 1.5 over ground at 0 yields
  // the point at height 0, while one at 2.5 is beyond the 2 unit probe.
  if (objects >= 0 && hit.collider()->gameObject()->layer() == objects) return hit.transform()->position();
  return hit.point();
}

// BeginDeath, PlayDeathSting and HideDeathPanel are also the strings this class passes to Invoke,
// so a rename has to change both places.
void PlayerCaptureHandler::Declare(engine::Declaration<PlayerCaptureHandler>& d) {
  d.Field("camera", &PlayerCaptureHandler::camera)
      .Field("dead", &PlayerCaptureHandler::dead)
      .Field("scatter", &PlayerCaptureHandler::scatter)
      .Field("scatterOnDeath", &PlayerCaptureHandler::scatterOnDeath)
      .Field("respawnPosition", &PlayerCaptureHandler::respawnPosition)
      .Field("respawnEuler", &PlayerCaptureHandler::respawnEuler)
      .Field("controlsLocked", &PlayerCaptureHandler::controlsLocked)
      .Field("captured", &PlayerCaptureHandler::captured)
      .Field("falling", &PlayerCaptureHandler::falling)
      .Field("fallSpeed", &PlayerCaptureHandler::fallSpeed)
      .Field("finalObject", &PlayerCaptureHandler::finalObject)
      .Field("deathStarted", &PlayerCaptureHandler::deathStarted)
      .Field("frozen", &PlayerCaptureHandler::frozen)
      .ReadOnly("deathRunning", &PlayerCaptureHandler::deathRunning)
      .Method("SetControlsLocked", &PlayerCaptureHandler::SetControlsLocked)
      .Method("SetMovementEnabled", &PlayerCaptureHandler::SetMovementEnabled)
      .Method("OnCaught", &PlayerCaptureHandler::OnCaught)
      .Method("BeginDeath", &PlayerCaptureHandler::BeginDeath)
      .Method("PlayCaptureAnimation", &PlayerCaptureHandler::PlayCaptureAnimation)
      .Method("PlayDeathSting", &PlayerCaptureHandler::PlayDeathSting)
      .Method("HideDeathPanel", &PlayerCaptureHandler::HideDeathPanel);
}

ENGINE_REGISTER(PlayerCaptureHandler)

}  // namespace game
