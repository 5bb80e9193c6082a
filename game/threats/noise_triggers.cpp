/*
 * Trigger zones, timers and usable items that report a noise to the killer, often while switching
 * objects or playing a sound. The transform handed to HearNoise decides where the noise comes
 * from: the player, the component itself, a chosen point or a marker. Killer references found in
 * Start are kept and later used without a check, so the killer must already be in the scene.
 * Contact handlers test the other collider's tag before acting.
 */
#include "game/threats/noise_triggers.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/exceptions.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/collider.h"
#include "game/flow/game_context.h"
#include "game/flow/steam_achievements.h"
#include "game/flow/unlock_keys.h"
#include "game/items/particle_sequence_item.h"
#include "game/items/player_view_marker.h"
#include "game/items/sound_library.h"
#include "game/threats/killer_ai.h"
#include "game/threats/level_scripts/level_tags.h"
#include "game/threats/player_capture_handler.h"

namespace game {

namespace {

using engine::Ref;

bool IsPlayer(const engine::Collider& c) { return c.gameObject()->CompareTag(level_tags::kPlayer); }

// Searched on each call, so the player may appear after Start. A missing one raises an error that
// names the cause instead of a plain null access.
Ref<engine::Transform> PlayerTransform() {
  auto p = engine::FindObjectOfType<PlayerCaptureHandler>();
  if (!p) throw engine::NullReferenceException("The scene has no player capture handler.");
  return p->transform();
}

void HearPlayer(const Ref<KillerAI>& killer) { killer->HearNoise(PlayerTransform(), false); }

void Switch(const Ref<engine::GameObject>& o, bool on) { o->SetActive(on); }

}  // namespace

// ---- CheckpointTrigger ------------------------------------------------------------------------

void CheckpointTrigger::Start() { killer = engine::FindObjectOfType<KillerAI>(); }

// Only a player contact saves the checkpoint; calling Activate by name does not. The save comes
// last, so an exception in Activate leaves it unwritten.
void CheckpointTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  Activate();
  SavePrefInt(kCheckpointKey, 1);
}

// Sets the first stage at once: A, C and G off, B, D and E on. G must go off here because an
// earlier follow-up may have turned it on.
void CheckpointTrigger::Activate() {
  Switch(objectA, false);
  Switch(objectG, false);
  Switch(objectB, true);
  Switch(objectC, false);
  Switch(objectE, true);
  Switch(objectD, true);
  HearPlayer(killer);
  // A new contact restarts the follow-up, so G comes on after the last one only.
  if (followUp_) StopCoroutine(followUp_);
  // The handle is kept so that the next activation can stop this run.
  followUp_ = StartCoroutine(FollowUp());
}

// The waits add up: counted from Activate, F comes on at 1.1 s, H at 1.6 s and G at 4.1 s.
engine::IEnumerator CheckpointTrigger::FollowUp() {
  co_yield engine::WaitForSeconds(1.1f);
  // Activate already turned E on; this has an effect only if something switched it off meanwhile.
  Switch(objectE, true);
  Switch(objectF, true);
  co_yield engine::WaitForSeconds(0.5f);
  Switch(objectH, true);
  co_yield engine::WaitForSeconds(2.5f);
  Switch(objectG, true);
}

void CheckpointTrigger::Declare(engine::Declaration<CheckpointTrigger>& d) {
  using C = CheckpointTrigger;
  d.Field("objectA", &C::objectA)
      .Field("objectB", &C::objectB)
      .Field("objectC", &C::objectC)
      .Field("objectD", &C::objectD)
      .Field("killer", &C::killer)
      .Field("objectE", &C::objectE)
      .Field("objectF", &C::objectF)
      .Field("objectG", &C::objectG)
      .Field("objectH", &C::objectH)
      .Method("Activate", &C::Activate);
}

ENGINE_REGISTER(CheckpointTrigger)

// ---- KillerTriggerZone ------------------------------------------------------------------------

void KillerTriggerZone::Start() { killer = engine::FindObjectOfType<KillerAI>(); }

// Repeats on every player contact. The switches then change nothing new, but the killer is told of
// the player again each time.
void KillerTriggerZone::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  Switch(objectB, true);
  Switch(objectA, false);
  HearPlayer(killer);
}

// killer is not listed, since Start looks it up.
void KillerTriggerZone::Declare(engine::Declaration<KillerTriggerZone>& d) {
  d.Field("objectA", &KillerTriggerZone::objectA).Field("objectB", &KillerTriggerZone::objectB);
}

ENGINE_REGISTER(KillerTriggerZone)

// ---- TagAlertTrigger --------------------------------------------------------------------------

void TagAlertTrigger::Start() { killer = engine::FindObjectOfType<KillerAI>(); }

// The killer is told first, so a scene without a capture handler throws before anything is
// destroyed or switched.
void TagAlertTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  HearPlayer(killer);
  engine::Object::Destroy(removed);
  Switch(objectA, false);
  Switch(objectB, true);
}

void TagAlertTrigger::Declare(engine::Declaration<TagAlertTrigger>& d) {
  d.Field("removed", &TagAlertTrigger::removed)
      .Field("objectA", &TagAlertTrigger::objectA)
      .Field("objectB", &TagAlertTrigger::objectB);
}

ENGINE_REGISTER(TagAlertTrigger)

// ---- NoiseAlertTrigger ------------------------------------------------------------------------

void NoiseAlertTrigger::Start() { killer = engine::FindObjectOfType<KillerAI>(); }

// This component has no contact handler, so it acts only when something calls Alert.
void NoiseAlertTrigger::Alert() { HearPlayer(killer); }

void NoiseAlertTrigger::Declare(engine::Declaration<NoiseAlertTrigger>& d) {
  d.Method("Alert", &NoiseAlertTrigger::Alert);
}

ENGINE_REGISTER(NoiseAlertTrigger)

// ---- ScriptedKillerEvent ----------------------------------------------------------------------

void ScriptedKillerEvent::Start() {
  // The override replaces the base Start, which therefore has to be called explicitly.
  InteractableItem::Start();
  player = engine::FindObjectOfType<PlayerCaptureHandler>();
  // The holder and the view marker may be absent here, but Interact uses the animator and the
  // sound source without a check, so the event needs both.
  if (holder) animator = holder->GetComponent<engine::Animator>();
  killer = engine::FindObjectOfType<KillerAI>();
  if (auto view = engine::FindObjectOfType<PlayerViewMarker>()) soundSource = view->GetComponent<engine::AudioSource>();
}

void ScriptedKillerEvent::Update() {
  const float d = engine::Vector3::Distance(player->transform()->position(), transform()->position());
  // The state is worked out afresh every frame. A distance of exactly kUseReach still counts as
  // available.
  SetHoldState(d > kUseReach ? static_cast<int>(HoldState::Unavailable) : static_cast<int>(HoldState::Available), true);
}

// Sends the player to the farther of the two points and a chasing killer to the nearer one. With
// the player 2 from A and 5 from B, the killer gets A and the player B. On a tie A counts as the
// nearer, so the player again goes to B.
void ScriptedKillerEvent::Interact() {
  const engine::Vector3 at = player->transform()->position();
  const float dA = engine::Vector3::Distance(at, pointA->position());
  const float dB = engine::Vector3::Distance(at, pointB->position());
  const bool aNearer = dA <= dB;
  if (killer->chasing) killer->HearNoise(aNearer ? pointA : pointB, true);
  player->MoveTo(aNearer ? pointB : pointA, kMoveSpeed);
  // FinishEvent leaves the animator disabled, so it is enabled before anything is played. Rebind
  // then resets it, so a repeated event starts from the same pose.
  animator->set_enabled(true);
  animator->Rebind();
  animator->Play(kEventState);
  // Calls FinishEvent by name after the delay; Declare must register it under the same constant.
  Invoke(kCompletion, kCompletionDelay);
  engine::AudioSource& s = *soundSource;
  // The source belongs to the view marker's object, so clip, volume and loop are set on each use
  // instead of relying on earlier values.
  s.set_clip(SoundLibrary::instance->scriptedEventClip);
  s.set_volume(kSoundVolume);
  s.set_loop(true);
  s.Play();
}

void ScriptedKillerEvent::FinishEvent() {
  // Reset before disabling, so the next use does not begin from the event's last pose.
  animator->Rebind();
  animator->set_enabled(false);
}

void ScriptedKillerEvent::PlayCaptureAnimation() { player->PlayCaptureAnimation(); }

void ScriptedKillerEvent::Declare(engine::Declaration<ScriptedKillerEvent>& d) {
  using S = ScriptedKillerEvent;
  d.Field("holder", &S::holder)
      .Field("pointA", &S::pointA)
      .Field("pointB", &S::pointB)
      .Method(kCompletion, &S::FinishEvent)
      .Method("PlayCaptureAnimation", &S::PlayCaptureAnimation);
}

ENGINE_REGISTER(ScriptedKillerEvent)

// ---- RandomNoiseSource ------------------------------------------------------------------------

void RandomNoiseSource::Start() {
  killer = engine::FindObjectOfType<KillerAI>();
  player = engine::FindObjectOfType<PlayerCaptureHandler>();
}

void RandomNoiseSource::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  // A missing game context counts as noises being off. MakeNoise has no such test, so a call by
  // name makes a noise regardless of the setting.
  if (!GameContext::instance || !GameContext::instance->randomNoisesEnabled) return;
  MakeNoise();
}

void RandomNoiseSource::MakeNoise() {
  // The killer hears the noise at this object, while the player hears the clip from the ground
  // point below them.
  killer->HearNoise(transform(), false);
  const auto& clips = SoundLibrary::instance->randomNoiseClips;
  // At checks the index, so an empty clip list raises an error instead of reading past the end;
  // the killer has been alerted by then.
  const auto& clip = engine::At(clips, engine::Random::Range(0, static_cast<int>(clips.size())));
  engine::AudioSource::PlayClipAtPoint(clip, player->GroundPointBelow(), kVolume);
}

void RandomNoiseSource::Declare(engine::Declaration<RandomNoiseSource>& d) {
  d.Method("MakeNoise", &RandomNoiseSource::MakeNoise);
}

ENGINE_REGISTER(RandomNoiseSource)

// ---- TimedNoiseTrigger ------------------------------------------------------------------------

void TimedNoiseTrigger::Start() {
  killer = engine::FindObjectOfType<KillerAI>();
  item = engine::FindObjectOfType<ParticleSequenceItem>();
}

void TimedNoiseTrigger::OnTriggerEnter(engine::Collider& other) {
  // Once the item is done, contacts no longer alert the killer or play the sound.
  if (!IsPlayer(other) || item->done) return;
  killer->HearNoise(other.transform(), false);
  const float now = engine::Time::time();
  if (now - lastSoundTime > kSoundGap)
    engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->timedNoiseClip, item->transform()->position(), kVolume);
  // Updated on silent contacts too, so the gap runs from the last contact. If the gap were 3 s,
  // contacts at 12 s and 14 s would both stay silent after a sound at 10 s, though the killer
  // hears each of them.
  lastSoundTime = now;
}

void TimedNoiseTrigger::Declare(engine::Declaration<TimedNoiseTrigger>&) {}

ENGINE_REGISTER(TimedNoiseTrigger)

// ---- TimedNoiseMaker --------------------------------------------------------------------------

namespace {
// Searched on every alert, so a marker may be added or replaced while the scene runs. Without one
// the alert throws.
Ref<engine::Transform> NoiseTarget() {
  auto marker = engine::FindObjectOfType<NoiseTargetMarker>();
  if (!marker) throw engine::NullReferenceException("The scene has no noise target marker.");
  return marker->transform();
}
}  // namespace

// The marker is used only for its transform.
ENGINE_REGISTER(NoiseTargetMarker)

void TimedNoiseMaker::Start() { killer = engine::FindObjectOfType<KillerAI>(); }

void TimedNoiseMaker::Update() {
  if (!running) return;
  // Adds up frame times, so the end comes on the first frame at or past the duration; a duration
  // of 0 ends on the next Update.
  elapsed += engine::Time::deltaTime();
  if (duration <= elapsed) {
    // Cleared before the event goes out, so a handler can call StartTimer and the new run is not
    // cancelled on return.
    running = false;
    TimerElapsed.Invoke();
  }
}

// Starts from zero even when already running. The killer is alerted at the start of the countdown,
// not at its end, and if no marker exists the exception comes with the timer already running.
void TimedNoiseMaker::StartTimer() {
  elapsed = 0.0f;
  running = true;
  Alert();
}

// Ends the countdown without raising TimerElapsed. The elapsed time stays readable until the next
// start resets it.
void TimedNoiseMaker::StopTimer() { running = false; }

void TimedNoiseMaker::Alert() { killer->HearNoise(NoiseTarget(), false); }

void TimedNoiseMaker::Declare(engine::Declaration<TimedNoiseMaker>& d) {
  using T = TimedNoiseMaker;
  // StartCountdown and StopCountdown are second names for the same two methods, so callers using
  // either pair reach the same timer.
  d.Field("duration", &T::duration)
      .Method("StartTimer", &T::StartTimer)
      .Method("StartCountdown", &T::StartTimer)
      .Method("StopTimer", &T::StopTimer)
      .Method("StopCountdown", &T::StopTimer)
      .Method("Alert", &T::Alert);
}

ENGINE_REGISTER(TimedNoiseMaker)

// ---- NoiseAlertAchievement --------------------------------------------------------------------

void NoiseAlertAchievement::Start() {
  SteamAchievements::LogState(achievementId);
  StartCoroutine(StopSound());
}

// Runs one time from Start and silences whatever the source is playing after kSoundStop seconds;
// sounds from later alerts are left alone.
engine::IEnumerator NoiseAlertAchievement::StopSound() {
  co_yield engine::WaitForSeconds(kSoundStop);
  soundSource->Stop();
}

void NoiseAlertAchievement::Alert() {
  soundSource->Play();
  // Its own transform: the killer goes to the one alerted, not the scene's first.
  killer->HearNoise(transform(), false);
  SteamAchievements::Unlock(achievementId);
}

// killer is listed here because Start does not look it up; it must be assigned before Alert is
// called.
void NoiseAlertAchievement::Declare(engine::Declaration<NoiseAlertAchievement>& d) {
  using N = NoiseAlertAchievement;
  d.Field("soundSource", &N::soundSource)
      .Field("killer", &N::killer)
      .Field("achievementId", &N::achievementId)
      .Method("Alert", &N::Alert);
}

ENGINE_REGISTER(NoiseAlertAchievement)

// ---- TagSoundCue ------------------------------------------------------------------------------

void TagSoundCue::Start() { killer = engine::FindObjectOfType<KillerAI>(); }

void TagSoundCue::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.gameObject()->tag();
  // Both tags play the same clip at this object, but only this one also alerts the killer. Other
  // tags do nothing.
  if (tag == kNoiseTag) {
    killer->HearNoise(transform(), false);
    engine::AudioSource::PlayClipAtPoint(clip, transform()->position(), 1.0f);
  } else if (tag == kSoundTag) {
    engine::AudioSource::PlayClipAtPoint(clip, transform()->position(), 1.0f);
  }
}

void TagSoundCue::Declare(engine::Declaration<TagSoundCue>& d) { d.Field("clip", &TagSoundCue::clip); }

ENGINE_REGISTER(TagSoundCue)

// ---- TagAnimatorTrigger -----------------------------------------------------------------------

void TagAnimatorTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  // The handler is sought on the touching object itself, not in the whole scene, so the player's
  // tag, collider and handler must sit on one object.
  auto handler = other.gameObject()->GetComponent<PlayerCaptureHandler>();
  if (!handler) throw engine::NullReferenceException("The player has no capture handler.");
  handler->PlayCaptureAnimation();
}

ENGINE_REGISTER(TagAnimatorTrigger)

}  // namespace game
