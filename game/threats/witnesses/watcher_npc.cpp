/*
 * Runs a watcher from one Update: an alarmed watcher reacts once and then does nothing more, and
 * any other casts a ray at the player and acts on the distance. The noticing flag carries the
 * result into the next frame, where false stops every coroutine and re-arms the first line and the
 * catch. Voice lines and the catch are coroutines, so they last just as long as the player stays
 * noticed.
 */
#include "game/threats/witnesses/watcher_npc.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/exceptions.h"
#include "engine/core/random.h"
#include "engine/data/declare.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/flow/quality_settings_applier.h"
#include "game/items/scene_flag.h"
#include "game/player/player_action_input.h"
#include "game/threats/killer_ai.h"
#include "game/threats/player_capture_handler.h"

namespace game {

using engine::Vector3;

void WatcherNpc::Update() {
  if (alarmed) {
    if (alarmPending) {
      AlertKiller();
      alarmPending = false;
      alarmIndicator->SetActive(true);
      // Stopping the routines also cancels a catch still in its alarm delay, so a watcher alarmed
      // in time no longer kills the player.
      StopRoutines();
      animation->Play(kAlarmedState);
    }
    return;
  }
  if (!noticing) {
    StopRoutines();
    ResetSight();
  }
  SightCheck();
  // voicePending stays up while a line is being waited for, which keeps a second voice routine
  // from starting. The first line of a sighting plays at once, without that wait.
  if (noticing && !voicePending) {
    StartCoroutine(VoiceRoutine());
    if (firstLinePending) {
      firstLinePending = false;
      PlayRandomVoiceLine();
    }
  }
}

// With the default ranges and a clear view, a player at 4.5 is seen but ignored, at 3 is noticed
// and at 2 goes to CatchCheck. A ray that hits nothing leaves the state as it was.
void WatcherNpc::SightCheck() {
  const Vector3 from = transform()->position();
  const Vector3 to = player->transform()->position();
  const float d = Vector3::Distance(from, to);
  if (d > sightRange) {
    LoseSight();
    return;
  }
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, to - from, hit, sightRange)) return;
  if (!hit.collider()->CompareTag(playerTag)) {
    LoseSight();
    return;
  }
  if (d <= catchRange) {
    CatchCheck(d);
    return;
  }
  if (d > noticeRange) {
    noticing = false;
    return;
  }
  const Vector3 h = head->position();
  // The zero height difference keeps the head level, so it turns sideways but never tilts.
  head->set_rotation(engine::Quaternion::LookRotation(Vector3(to.x - h.x, 0.0f, to.z - h.z), Vector3::up()));
  noticing = true;
}

void WatcherNpc::CatchCheck(float distance) {
  const Vector3 from = transform()->position();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, player->transform()->position() - from, hit, distance)) return;
  // canCatch limits a sighting to one catch; it is set again when sight is lost or reset.
  if (hit.collider()->gameObject()->tag() != playerTag || !canCatch) return;
  // Without a settings applier in the scene the normal controls are assumed.
  const bool simple = QualitySettingsApplier::instance && QualitySettingsApplier::instance->simpleControls;
  (simple ? stopBehaviourSimple : stopBehaviour)->set_enabled(false);
  StartCoroutine(VoiceRoutine());
  canCatch = false;
  // Without this a player first seen inside the catch range is reset next frame and the
  // catch restarts for ever.
  noticing = true;
  StartCoroutine(CatchRoutine());
}

void WatcherNpc::LoseSight() {
  noticing = false;
  StopRoutines();
  firstLinePending = true;
  canCatch = true;
}

void WatcherNpc::StopRoutines() {
  StopAllCoroutines();
  // A stopped voice routine never clears its own flag, which would silence the watcher.
  voicePending = false;
}

void WatcherNpc::PlayRandomVoiceLine() {
  const auto& clip = engine::At(voiceClips, engine::Random::Range(0, static_cast<int>(voiceClips.size())));
  voiceSource->PlayOneShot(clip);
}

engine::IEnumerator WatcherNpc::VoiceRoutine() {
  voicePending = true;
  co_yield engine::WaitForSeconds(engine::Random::Range(voiceDelayMin, voiceDelayMax));
  PlayRandomVoiceLine();
  voicePending = false;
}

// The player dies alarmDelay after the sound, 0.5 s by default. Getting out of sight or beyond the
// notice range before that stops this routine, and the kill with it.
engine::IEnumerator WatcherNpc::CatchRoutine() {
  if (linked) linked->flag = true;
  PlayAlarmSound();
  animation->CrossFade(kCatchState, kCatchFade);
  co_yield engine::WaitForSeconds(alarmDelay);
  KillPlayer();
  co_yield engine::WaitForSeconds(kAfterCatchDelay);
  animation->CrossFade(kAfterCatchState);
}

void WatcherNpc::AlertKiller() { killer->HearNoise(transform(), false); }

void WatcherNpc::PlayAlarmSound() {
  if (alarmSource) alarmSource->Play();
}

void WatcherNpc::KillPlayer() {
  actionInput->ReleaseAll();
  player->dead = true;
}

// Sets the same flags as LoseSight but leaves running coroutines alone, so Update calls
// StopRoutines first.
void WatcherNpc::ResetSight() {
  firstLinePending = true;
  canCatch = true;
  noticing = false;
}

void WatcherNpc::Declare(engine::Declaration<WatcherNpc>& d) {
  using W = WatcherNpc;
  d.Field("stopBehaviour", &W::stopBehaviour)
      .Field("stopBehaviourSimple", &W::stopBehaviourSimple)
      .Field("actionInput", &W::actionInput)
      .Field("killer", &W::killer)
      .Field("alarmIndicator", &W::alarmIndicator)
      .Field("linked", &W::linked)
      .Field("head", &W::head)
      .Field("animation", &W::animation)
      .Field("playerTag", &W::playerTag)
      .Field("alarmed", &W::alarmed)
      .Field("voiceClips", &W::voiceClips)
      .Field("voiceSource", &W::voiceSource)
      .Field("alarmSource", &W::alarmSource)
      .Field("player", &W::player)
      .Field("sightRange", &W::sightRange)
      .Field("noticeRange", &W::noticeRange)
      .Field("catchRange", &W::catchRange)
      .Field("alarmDelay", &W::alarmDelay)
      .Field("voiceDelayMin", &W::voiceDelayMin)
      .Field("voiceDelayMax", &W::voiceDelayMax)
      .Method("AlertKiller", &W::AlertKiller)
      .Method("PlayAlarmSound", &W::PlayAlarmSound)
      .Method("KillPlayer", &W::KillPlayer)
      .Method("ResetSight", &W::ResetSight);
}

ENGINE_REGISTER(WatcherNpc)

}  // namespace game
