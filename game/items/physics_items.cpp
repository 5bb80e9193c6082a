/*
 * Sets rigid bodies loose on a cue, then marks them spent or puts them back to rest.
 * PhysicsDropItem runs from Interact through a short coroutine that releases its bodies;
 * TimedThrowPickup frees its body for three seconds and then judges how far it went;
 * ThrowablePhysicsProp cycles through trigger, launch, first impact and timed return. Progress
 * lives in plain flags that Update and the physics callbacks read, so the order in which they are
 * set matters.
 */
#include "game/items/physics_items.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/layer_mask.h"
#include "game/ads/interstitial_ad_player.h"
#include "game/flow/steam_achievements.h"
#include "game/items/held_item_views.h"
#include "game/items/item_look_raycast.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/items/sound_library.h"
#include "game/items/use_target_steps.h"
#include "game/player/player_action_input.h"
#include "game/threats/killer_ai.h"

namespace game {

void PhysicsDropItem::Start() {
  InteractableItem::Start();
  dropCollider = GetComponent<engine::Collider>();
}

void PhysicsDropItem::Update() { Gate(PlayerHands::instance->IsHolding<PickupView10>() && !done, HoldState::State1); }

void PhysicsDropItem::Interact() {
  if (done) return;
  HeldItemViews::ShowHeld(HeldItemViews::slots.at(kViewSlot), TakeStates::L);
  UseTargetSteps::PutOnDefaultLayer(useLayerObject);
  StartCoroutine(DropRoutine());
}

// The bodies fall 0.16 seconds after the held view changes. The item's own collider is switched
// off and done is set only after the bodies are loose, and done then turns the test in Update
// false.
engine::IEnumerator PhysicsDropItem::DropRoutine() {
  InterstitialAdPlayer::instance->ShowAd();
  co_yield engine::WaitForSeconds(kDropDelay);
  for (const auto& b : bodies) {
    UseTargetSteps::ReleaseBody(*b);
    // x before y: the draw order is part of a replay.
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(-1.0f, 1.0f);
    // Spin is set after the release because a kinematic body would not take it. The z part is
    // fixed and only x and y vary: draws of 0.5 and -0.2 give (0.5, -0.2, -3).
    b->set_angularVelocity(engine::Vector3(x, y, kSpin));
  }
  if (dropSource) dropSource->Play();
  dropCollider->set_enabled(false);
  done = true;
  engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->physicsDropClip, transform()->position(), kDropVolume);
}

void PhysicsDropItem::Declare(engine::Declaration<PhysicsDropItem>& d) {
  using P = PhysicsDropItem;
  d.Field("bodies", &P::bodies)
      .Field("dropSource", &P::dropSource)
      .Field("dropCollider", &P::dropCollider)
      .Field("useLayerObject", &P::useLayerObject)
      .Field("done", &P::done);
}

ENGINE_REGISTER(PhysicsDropItem)

void TimedThrowPickup::Start() {
  PickupItem::Start();
  restBody = GetComponent<engine::Rigidbody>();
}

void TimedThrowPickup::Update() { Gate(displaced); }

void TimedThrowPickup::Interact() {
  // PickUp has to come before ShowHeld: dropping another pickup goes through Release, which hides
  // all held views and would hide this one too.
  PickUp();
  HeldItemViews::ShowHeld(HeldItemViews::slots.at(kViewSlot), TakeStates::M);
}

// Opens the item at once and lets SettleCheck confirm or withdraw that later. The rest position
// must be stored before the body is freed, since the check measures from it.
void TimedThrowPickup::StartSettleCheck() {
  restPosition = transform()->position();
  restBody->set_isKinematic(true);
  restBody->set_collisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
  checkRoutine = StartCoroutine(SettleCheck());
  displaced = true;
  gameObject()->set_layer(kTakeableLayer);
}

engine::IEnumerator TimedThrowPickup::SettleCheck() {
  restBody->set_isKinematic(false);
  restBody->set_collisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
  co_yield engine::WaitForSeconds(kSettleCheckSeconds);
  // The distance is a straight line from start to present position, not the path travelled. An
  // item that moved 1.5 units stays takeable; one that moved 0.4, or exactly 1, is frozen again
  // and displaced goes back to false.
  if (engine::Vector3::Distance(restPosition, transform()->position()) > kMinDisplacement) {
    displaced = true;
  } else {
    displaced = false;
    restBody->set_isKinematic(true);
    restBody->set_collisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
  }
  checkRoutine = engine::Coroutine();
}

void TimedThrowPickup::Declare(engine::Declaration<TimedThrowPickup>& d) {
  using T = TimedThrowPickup;
  d.Field("restPosition", &T::restPosition)
      .Field("restBody", &T::restBody)
      .Field("displaced", &T::displaced)
      .Method("StartSettleCheck", &T::StartSettleCheck);
}

ENGINE_REGISTER(TimedThrowPickup)

void ThrowablePhysicsProp::Awake() {
  killer = engine::FindObjectOfType<KillerAI>();
  body = GetComponent<engine::Rigidbody>();
}

// The pose at this moment is the one each later reset returns to, so the prop must already stand
// in its place.
void ThrowablePhysicsProp::Start() {
  body->set_isKinematic(true);
  restPosition = transform()->position();
  restRotation = transform()->rotation();
  SteamAchievements::LogState(achievementId);
}

// Clearing triggerArmed first keeps further touches from starting a second reset while one is
// waiting. ResetRoutine begins with its wait, so starting it before Launch does not undo the
// launch.
void ThrowablePhysicsProp::OnTriggerEnter(engine::Collider& other) {
  if (!triggerArmed || other.gameObject()->tag() != kPlayerTag) return;
  triggerArmed = false;
  StartCoroutine(ResetRoutine());
  Launch();
}

void ThrowablePhysicsProp::Launch() {
  UseTargetSteps::ReleaseBody(*body);
  armed = true;
  gameObject()->set_layer(engine::LayerMask::NameToLayer(kThrownLayer));
  thrownLayerSet = true;
}

// Only the first hit after arming counts: it alerts the killer, plays a clip, unlocks the
// achievement and moves the prop to the settled layer. Later bounces find armed false and return.
void ThrowablePhysicsProp::OnCollisionEnter(const engine::Collision&) {
  if (!armed) return;
  killer->HearNoise(transform(), false);
  armed = false;
  engine::AudioSource::PlayClipAtPoint(SoundLibrary::PickFrom(SoundLibrary::instance->propImpactClips),
                                       transform()->position(), kImpactVolume);
  SteamAchievements::Unlock(achievementId);
  gameObject()->set_layer(engine::LayerMask::NameToLayer(kSettledLayer));
}

engine::IEnumerator ThrowablePhysicsProp::ResetRoutine() {
  // The integer range leaves out its upper end, so the wait is a whole number of seconds; the cast
  // only suits the type WaitForSeconds is given.
  co_yield engine::WaitForSeconds(
      static_cast<float>(engine::Random::Range(kResetMinSeconds, kResetMaxSecondsExclusive)));
  triggerArmed = true;
  thrownLayerSet = false;
  body->set_isKinematic(true);
  body->set_useGravity(false);
  armed = true;
  gameObject()->set_layer(engine::LayerMask::NameToLayer(ItemLookRaycast::kItemLayers[1]));
  ResetPose();
}

// Restores position, rotation and zero velocities and nothing else. The kinematic state, gravity,
// layer and flags are set by ResetRoutine, so calling this alone does not make the prop ready for
// another touch.
void ThrowablePhysicsProp::ResetPose() {
  engine::Rigidbody& rb = *body;
  rb.set_velocity(engine::Vector3());
  rb.set_angularVelocity(engine::Vector3());
  transform()->set_position(restPosition);
  transform()->set_rotation(restRotation);
}

void ThrowablePhysicsProp::Declare(engine::Declaration<ThrowablePhysicsProp>& d) {
  using T = ThrowablePhysicsProp;
  d.Field("killer", &T::killer)
      .Field("body", &T::body)
      .Field("armed", &T::armed)
      .Field("thrownLayerSet", &T::thrownLayerSet)
      .Field("restPosition", &T::restPosition)
      .Field("restRotation", &T::restRotation)
      .Field("triggerArmed", &T::triggerArmed)
      .Field("achievementId", &T::achievementId)
      .Method("Launch", &T::Launch)
      .Method("ResetPose", &T::ResetPose);
}

ENGINE_REGISTER(ThrowablePhysicsProp)

void ReleaseAllTrigger::Fire() { PlayerActionInput::instance->ReleaseAll(); }

void ReleaseAllTrigger::Declare(engine::Declaration<ReleaseAllTrigger>& d) { d.Method("Fire", &ReleaseAllTrigger::Fire); }

ENGINE_REGISTER(ReleaseAllTrigger)

}  // namespace game
