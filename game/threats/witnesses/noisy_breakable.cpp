/*
 * Turns the first touch by a player or prop into noise, a break and, for the player, a short
 * freeze. OnTriggerEnter stores who touched it in flags; Update reads them, alerts the killer
 * every frame from then on and counts freezeTime down. Start has to run first, as it finds the
 * killer, the walkers and the capture handler Update works with. Coroutines cover the delayed
 * removal, the expiry of an untouched object and the settling after a knock. The timed reveal is
 * reached through a static instance.
 */
#include "game/threats/witnesses/noisy_breakable.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/steam_achievements.h"
#include "game/player/first_person_motor.h"
#include "game/player/simple_character_mover.h"
#include "game/threats/killer_ai.h"
#include "game/threats/player_capture_handler.h"

namespace game {

namespace {
// The comma expression makes the registration run during static initialization. The callback
// clears a static pointer that would otherwise outlive the object it names.
[[maybe_unused]] const bool kResetRegistered =
    (engine::World::RegisterStaticReset([] { TimedObjectReveal::instance = nullptr; }), true);
}  // namespace

// ---- NoisyBreakable ---------------------------------------------------------------------------

void NoisyBreakable::Start() {
  killer = engine::FindObjectOfType<KillerAI>();
  mover = engine::FindObjectOfType<SimpleCharacterMover>();
  motor = engine::FindObjectOfType<FirstPersonMotor>();
  player = engine::FindObjectOfType<PlayerCaptureHandler>();
  SteamAchievements::LogState(achievementId);
  StartCoroutine(ExpiryRoutine());
}

// The first touch decides: triggered closes both branches, so a prop landing on an object the
// player has set off changes nothing.
void NoisyBreakable::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.gameObject()->tag();
  if (tag == kPlayerTag && !triggered) {
    setOffByPlayer = true;
    triggered = true;
    SteamAchievements::Unlock(achievementId);
  }
  if (tag == kPropTag && !triggered) {
    triggered = true;
    setOffByProp = true;
  }
}

void NoisyBreakable::PlayBreak() {
  animation->Play(breakAnimationName);
  engine::AudioSource::PlayClipAtPoint(breakClip, transform()->position(), 1.0f);
}

void NoisyBreakable::Update() {
  if (!triggered) return;
  if (setOffByProp) {
    AlertKiller();
    // A quiet object skips the animation, the clip and the timed removal, but the alert above
    // still goes out.
    if (!quiet && firstBreakPending) {
      firstBreakPending = false;
      PlayBreak();
      StartCoroutine(RemovalRoutine());
    }
  }
  if (!setOffByPlayer) return;
  AlertKiller();
  if (!quiet && firstBreakPending) {
    TimedObjectReveal::instance->Reveal();
    firstBreakPending = false;
    PlayBreak();
  }
  if (!player->frozen) SetWalkersEnabled(false);
  // At the default 3.5 s and 60 frames a second this lasts about 210 frames, with the killer
  // alerted in each.
  freezeTime -= engine::Time::deltaTime();
  if (freezeTime <= 0.0f) {
    // The walkers come back before the object goes, since this countdown is what ends the freeze.
    SetWalkersEnabled(true);
    engine::Object::Destroy(gameObject());
    engine::AudioSource::PlayClipAtPoint(finalClip, transform()->position(), 1.0f);
  }
}

// A level without simple controls has no simple walker; as for the capture handler, that
// one is skipped.
void NoisyBreakable::SetWalkersEnabled(bool on) {
  motor->set_enabled(on);
  if (mover) mover->set_enabled(on);
}

engine::IEnumerator NoisyBreakable::RemovalRoutine() {
  co_yield engine::WaitForSeconds(kPropRemovalDelay);
  engine::Object::Destroy(gameObject());
}

engine::IEnumerator NoisyBreakable::ExpiryRoutine() {
  co_yield engine::WaitForSeconds(kExpiry);
  // A touched object is left to Update. Set off by the player at 249 s, it would otherwise vanish
  // at 250 s with 2.5 s of freeze left and the walkers still off.
  if (!triggered) engine::Object::Destroy(gameObject());
}

void NoisyBreakable::Knock() {
  if (knocked) return;
  knocked = true;
  StartCoroutine(SettleRoutine());
  engine::AudioSource::PlayClipAtPoint(finalClip, transform()->position(), 1.0f);
}

engine::IEnumerator NoisyBreakable::SettleRoutine() {
  co_yield engine::WaitForSeconds(kSettleDelay);
  // A kinematic body is no longer moved by forces or collisions, so the object stays where it came
  // to rest in that second.
  GetComponent<engine::Rigidbody>()->set_isKinematic(true);
}

void NoisyBreakable::AlertKiller() { killer->HearNoise(transform(), false); }

void NoisyBreakable::Declare(engine::Declaration<NoisyBreakable>& d) {
  using N = NoisyBreakable;
  d.Field("breakClip", &N::breakClip)
      .Field("finalClip", &N::finalClip)
      .Field("quiet", &N::quiet)
      .Field("breakAnimationName", &N::breakAnimationName)
      .Field("animation", &N::animation)
      .Field("freezeTime", &N::freezeTime)
      .Field("achievementId", &N::achievementId)
      .Method("Knock", &N::Knock)
      .Method("AlertKiller", &N::AlertKiller);
}

ENGINE_REGISTER(NoisyBreakable)

// ---- TimedObjectReveal ------------------------------------------------------------------------

void TimedObjectReveal::Start() {
  instance = engine::Ref<TimedObjectReveal>(this);
  if (!target) target = engine::GameObject::Find(kTargetName);
}

void TimedObjectReveal::Reveal() {
  // A call during a showing is dropped and does not extend it: with calls at 0 s and 3 s the
  // target still hides at 5 s.
  if (busy) return;
  StartCoroutine(RevealRoutine());
}

engine::IEnumerator TimedObjectReveal::RevealRoutine() {
  busy = true;
  target->SetActive(true);
  co_yield engine::WaitForSeconds(kShowTime);
  target->SetActive(false);
  busy = false;
}

void TimedObjectReveal::Declare(engine::Declaration<TimedObjectReveal>& d) {
  d.Field("target", &TimedObjectReveal::target).Method("Reveal", &TimedObjectReveal::Reveal);
}

ENGINE_REGISTER(TimedObjectReveal)

}  // namespace game
