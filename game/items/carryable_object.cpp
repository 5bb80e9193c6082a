/*
 * Each frame, Update offers the part or withdraws it according to the killer's knockedOut flag and
 * the part's own blocked flag. TakeDirect and Let mirror each other: both change the carried slot,
 * the killer's dragHeld flag and the held view, so a change to one needs its counterpart in the
 * other. Start must have found the killer before the first Update, which uses it without a test.
 */
#include "game/items/carryable_object.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/items/held_item_views.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/items/use_target_steps.h"
#include "game/player/rigidbody_mouse_drag.h"
#include "game/threats/killer_ai.h"

namespace game {

// Stored relative to the parent, so the pose can be put back wherever the parent has moved since.
void CarryableObject::Awake() { restEuler = transform()->localEulerAngles(); }

void CarryableObject::Start() {
  InteractableItem::Start();
  killer = engine::FindObjectOfType<KillerAI>();
  body = GetComponent<engine::Rigidbody>();
}

void CarryableObject::Update() {
  if (!killer->knockedOut || blocked) {
    SetHoldState(static_cast<int>(HoldState::Unavailable), false);
    Drop(true);
    return;
  }
  SetHoldState(static_cast<int>(HoldState::Available), false);
}

void CarryableObject::Interact() {
  PlayerHands& hands = *PlayerHands::instance;
  // TakeDirect overwrites the carried slot without looking, so the hands are emptied first.
  if (hands.IsHoldingAnything()) hands.GetHeld()->Drop(false);
  TakeDirect();
}

void CarryableObject::TakeDirect() {
  PlayerHands::instance->carried = engine::Ref<InteractableItem>(this);
  killer->bodyDrag->dragHeld = true;
  HeldItemViews::ShowHeld(HeldItemViews::slots.at(kViewSlot), TakeStates::F);
}

void CarryableObject::Drop(bool) {
  // Update calls this in every frame the part is unavailable; the test keeps it from clearing a
  // slot that holds something else.
  if (PlayerHands::instance->carried.get() == this) Let();
}

void CarryableObject::ReleaseDirect() { Let(); }

void CarryableObject::Let() {
  PlayerHands::instance->carried = nullptr;
  killer->bodyDrag->dragHeld = false;
  HeldItemViews::HideAllHeld();
}

void CarryableObject::KnockOut(const engine::Vector3& direction) {
  killer->SetKnockedOut(true);
  // The direction is not normalised: a unit vector gives a speed of 1.7, one of length 2 gives
  // 3.4.
  body->set_velocity(direction * kKnockOutSpeed);
}

void CarryableObject::SetPhysicsActive(bool active) {
  if (active) {
    UseTargetSteps::ReleaseBody(*body);
  } else {
    UseTargetSteps::FreezeBody(*body);
  }
  if (!active) transform()->set_localEulerAngles(restEuler);
}

void CarryableObject::Declare(engine::Declaration<CarryableObject>& d) {
  d.Field("blocked", &CarryableObject::blocked)
      .Field("killer", &CarryableObject::killer)
      .Field("body", &CarryableObject::body)
      .Field("restEuler", &CarryableObject::restEuler)
      .Method("TakeDirect", &CarryableObject::TakeDirect)
      .Method("ReleaseDirect", &CarryableObject::ReleaseDirect)
      .Method("KnockOut", &CarryableObject::KnockOut);
}

ENGINE_REGISTER(CarryableObject)

}  // namespace game
