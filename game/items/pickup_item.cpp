/*
 * Moves an item between the world and the player's hands and handles its landing. PickUp empties
 * the hands and calls TakeIntoHands, which hides the object; DropOrThrow picks an offset,
 * direction and speed and passes them to Release, which brings the object back. The shared state
 * is PlayerHands::heldPickup, which says who is held, and impactArmed, which Release sets and a
 * noisy landing or a new take clears. Start must run first, as it finds the body and view marker
 * that Release uses.
 */
#include "game/items/pickup_item.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/steam_achievements.h"
#include "game/items/held_item_views.h"
#include "game/items/player_hands.h"
#include "game/items/player_view_marker.h"
#include "game/items/sound_library.h"
#include "game/items/use_target_steps.h"
#include "game/threats/killer_ai.h"

namespace game {

using engine::Vector3;

void PickupItem::Start() {
  InteractableItem::Start();
  killer = engine::FindObjectOfType<KillerAI>();
  body = GetComponent<engine::Rigidbody>();
  viewMarker = engine::FindObjectOfType<PlayerViewMarker>();
  SetHoldState(static_cast<int>(HoldState::Available), true);
  SteamAchievements::LogState(achievementId);
}

void PickupItem::PickUp() {
  PlayerHands& hands = *PlayerHands::instance;
  // The old item must go first: its Drop may clear heldPickup, which would wipe out this item if
  // it were already stored there.
  if (hands.IsHoldingAnything()) hands.GetHeld()->Drop(false);
  TakeIntoHands();
}

void PickupItem::TakeIntoHands() {
  impactArmed = false;
  PlayerHands::instance->heldPickup = engine::Ref<InteractableItem>(this);
  gameObject()->SetActive(false);
  // The clip plays at a point in the world and not from this object, which has just been
  // deactivated.
  engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->pickupClip, transform()->position(), kPickupVolume);
}

void PickupItem::DropOrThrow(bool throwForward) {
  PlayerHands& hands = *PlayerHands::instance;
  // Does nothing unless this very item is held, so a stray call cannot pull an item that lies in
  // the world to the camera.
  if (!hands.HasHeldItem() || hands.heldPickup.get() != this) return;
  engine::Transform& view = *viewMarker->transform();
  if (throwForward)
    Release(Vector3(0.0f, kThrowDrop, 0.0f), view.forward(), kThrowForce);
  else
    Release(Vector3(0.0f, kDropDrop, 0.0f), -view.up(), kDropForce);
}

void PickupItem::Release(const Vector3& offset, const Vector3& direction, float force) {
  PlayerHands::instance->heldPickup = nullptr;
  HeldItemViews::HideAllHeld();
  gameObject()->SetActive(true);
  transform()->set_position(viewMarker->transform()->position() + offset);
  engine::Rigidbody& rb = *body;
  UseTargetSteps::ReleaseBody(rb);
  // A no-op with a warning while the store client is down, so the throw still flies.
  SteamAchievements::Unlock(achievementId);
  releaseObject->SetActive(true);
  // Despite its name, force is used as a speed, so mass plays no part: a throw leaves at 5 units
  // per second along the view, a drop at 1 along the view's downward direction.
  rb.set_velocity(direction * force);
  // Three separate statements fix the order of the draws, which C++ would not do for constructor
  // arguments. The upper bound is excluded, so each value is a whole number from -3 to 2.
  const int a = engine::Random::Range(-3, 3);
  const int b = engine::Random::Range(-3, 3);
  const int c = engine::Random::Range(-3, 3);
  rb.set_angularVelocity(Vector3(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)));
  impactArmed = true;
}

// Leaves impactArmed alone, so parking does not count as a landing.
void PickupItem::Park() {
  if (PlayerHands::instance->heldPickup.get() == this) return;
  engine::Rigidbody& rb = *body;
  rb.set_isKinematic(true);
  rb.set_collisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
  rb.set_useGravity(false);
}

void PickupItem::OnCollisionEnter(const engine::Collision& collision) {
  if (!impactArmed) return;
  HandleImpact(collision.gameObject()->tag());
}

void PickupItem::HandleImpact(const std::string& tag) {
  const Vector3 at = transform()->position();
  // A quiet landing returns with impactArmed still set, so a later bounce onto a noisy surface
  // still alerts the killer.
  if (tag == kQuietSurfaceTag) {
    engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->quietLandingClip, at, kQuietLandingVolume);
    return;
  }
  // Other tags, and a silentImpact item on a noisy surface, also leave the item armed; touching a
  // wall with another tag does not use up the impact.
  if ((tag != kNoisySurfaceTag && tag != kNoisySurfaceTag2) || silentImpact) return;
  StartCoroutine(Settle());
  killer->HearNoise(transform(), false);
  impactArmed = false;
  const SoundLibrary& library = *SoundLibrary::instance;
  // The sound choice does not affect the alert above: with impactSound at 2, for example, no clip
  // plays but the killer has already been told.
  if (impactSound == 0)
    engine::AudioSource::PlayClipAtPoint(SoundLibrary::PickFrom(library.impactClips), at, kImpactVolume);
  else if (impactSound == 1)
    engine::AudioSource::PlayClipAtPoint(library.softImpactClip, at, kSoftImpactVolume);
}

void PickupItem::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject()->CompareTag(kQuietSurfaceTag)) return;
  if (auto rb = GetComponent<engine::Rigidbody>()) rb->set_isKinematic(true);
}

// The item may roll for one second after a noisy landing before it is frozen where it is.
engine::IEnumerator PickupItem::Settle() {
  co_yield engine::WaitForSeconds(kSettleSeconds);
  if (auto rb = GetComponent<engine::Rigidbody>()) rb->set_isKinematic(true);
}

void PickupItem::Declare(engine::Declaration<PickupItem>& d) {
  d.Field("killer", &PickupItem::killer)
      .Field("body", &PickupItem::body)
      .Field("viewMarker", &PickupItem::viewMarker)
      .Field("releaseObject", &PickupItem::releaseObject)
      .Field("impactArmed", &PickupItem::impactArmed)
      .Field("silentImpact", &PickupItem::silentImpact)
      .Field("impactSound", &PickupItem::impactSound)
      .Field("achievementId", &PickupItem::achievementId)
      .Method("Park", &PickupItem::Park);
}

ENGINE_REGISTER(PickupItem)

}  // namespace game
