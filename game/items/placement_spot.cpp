/*
 * Runs a prop in two steps: a carried item is set down on its spot, and the next interaction sets
 * it off. The spot's placed flag picks the step, with Place on false and SetOffDirect on true.
 * Place poses and freezes the item and empties the hand; SetOffDirect releases the item's bodies,
 * plays the animation and alerts the killer. The item has a placed flag of its own, which stays
 * set after the spot's flag is cleared.
 */
#include "game/items/placement_spot.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/ads/interstitial_ad_player.h"
#include "game/items/held_item_views.h"
#include "game/items/open_gate.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/items/sound_library.h"
#include "game/items/use_target_steps.h"
#include "game/threats/killer_ai.h"
#include "game/threats/player_capture_handler.h"

namespace game {

void PickupView17::Start() {
  PickupItem::Start();
  itemBody = GetComponent<engine::Rigidbody>();
  itemCollider = GetComponent<engine::Collider>();
}

void PickupView17::Update() { Gate(GateIsOpen(gate) && !placed); }

void PickupView17::Interact() {
  if (!GateIsOpen(gate)) return;
  PickUp();
  HeldItemViews::ShowHeld(HeldItemViews::slots.at(kViewSlot), TakeStates::J);
}

void PickupView17::MarkPlaced() {
  placed = true;
  itemCollider->set_enabled(false);
}

void PickupView17::ReleaseBodies() {
  for (const auto& b : bodies) UseTargetSteps::ReleaseBody(*b);
  // One clip covers the whole list, and it plays even when bodies is empty.
  engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->bodiesReleaseClip, transform()->position(),
                                       kReleaseVolume);
}

// Acts on itemBody, found in Start, and not on the bodies list that ReleaseBodies works through.
void PickupView17::Freeze() { UseTargetSteps::FreezeBody(*itemBody); }

void PickupView17::SetCollidersTrigger(bool trigger) {
  for (const auto& c : colliders) c->set_isTrigger(trigger);
}

void PickupView17::Declare(engine::Declaration<PickupView17>& d) {
  using P = PickupView17;
  d.Field("bodies", &P::bodies)
      .Field("colliders", &P::colliders)
      .Field("itemCollider", &P::itemCollider)
      .Field("itemBody", &P::itemBody)
      .Field("gate", &P::gate)
      .Field("placed", &P::placed)
      .Method("MarkPlaced", &P::MarkPlaced)
      .Method("ReleaseBodies", &P::ReleaseBodies)
      .Method("Freeze", &P::Freeze);
}

ENGINE_REGISTER(PickupView17)

void PlacementSpot::Start() {
  InteractableItem::Start();
  animator = GetComponent<engine::Animator>();
  // Child 0 is looked up at start-up, before Place adds the item as a further child of this spot.
  shownObject = transform()->GetChild(0)->gameObject();
  killer = engine::FindObjectOfType<KillerAI>();
}

void PlacementSpot::Update() {
  // Place empties the hand, so the placed flag is what keeps the spot usable for the set-off. Once
  // set off, the spot is offered again only while a PickupView17 is held.
  const bool offered = PlayerHands::instance->IsHolding<PickupView17>() || placed;
  Gate(offered);
}

void PlacementSpot::Interact() {
  if (!placed) {
    Place();
  } else {
    SetOffDirect();
  }
}

void PlacementSpot::Place() {
  PickupView17& item = *placedItem;
  item.gameObject()->SetActive(true);
  item.GetComponent<engine::Collider>()->set_isTrigger(true);
  item.SetHoldState(static_cast<int>(HoldState::Unavailable), true);
  engine::Transform& t = *item.transform();
  // The parent must be set first, because the position and angles below are local to the spot. Set
  // earlier, they would be read against the item's previous parent.
  t.SetParent(transform(), true);
  t.set_localPosition(placedLocalPosition);
  t.set_localEulerAngles(placedLocalEuler);
  item.Freeze();
  item.MarkPlaced();
  HeldItemViews::HideAllHeld();
  // Without this, IsHolding and GetHeld would go on reporting the placed item as held.
  PlayerHands::instance->heldPickup = nullptr;
  placed = true;
}

void PlacementSpot::SetOffDirect() {
  InterstitialAdPlayer::instance->ShowAd();
  PickupView17& item = *placedItem;
  item.ReleaseBodies();
  shownObject->SetActive(true);
  animator->Play(kSetOffState);
  // Sends the next Interact back to the Place branch.
  placed = false;
  item.SetCollidersTrigger(false);
  UseTargetSteps::PutOnDefaultLayer(resetLayerObject);
  // The transform handed over is the player's, not the spot's.
  killer->HearNoise(engine::FindObjectOfType<PlayerCaptureHandler>()->transform(), false);
}

void PlacementSpot::HideShownObject() { shownObject->SetActive(false); }

void PlacementSpot::Declare(engine::Declaration<PlacementSpot>& d) {
  using S = PlacementSpot;
  d.Field("placedItem", &S::placedItem)
      .Field("placedLocalPosition", &S::placedLocalPosition)
      .Field("placedLocalEuler", &S::placedLocalEuler)
      .Field("shownObject", &S::shownObject)
      .Field("animator", &S::animator)
      .Field("placed", &S::placed)
      .Field("killer", &S::killer)
      .Field("resetLayerObject", &S::resetLayerObject)
      .Method("HideShownObject", &S::HideShownObject)
      .Method("SetOffDirect", &S::SetOffDirect);
}

ENGINE_REGISTER(PlacementSpot)

}  // namespace game
