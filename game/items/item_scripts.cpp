/*
 * Runs the level's small item behaviours, most of which turn one player action into animation,
 * sound and object switches. The items based on InteractableItem fill their caption in Start and
 * find their own parts there; those tied to a held view then recompute their offer in Update, and
 * Interact carries out the use. The trap and the delivery spot react to the player entering a
 * trigger instead. Sounds come from the shared SoundLibrary, and held items are read through
 * PlayerHands and the held views, so those instances must exist first.
 */
#include "game/items/item_scripts.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/game_context.h"
#include "game/items/falling_noise_prop.h"
#include "game/items/held_item_views.h"
#include "game/items/open_gate.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/items/sound_library.h"
#include "game/items/use_target_steps.h"
#include "game/items/use_targets.h"
#include "game/player/player_action_input.h"
#include "game/threats/killer_ai.h"
#include "game/threats/player_capture_handler.h"

namespace game {

using Steps = UseTargetSteps;

namespace {

SoundLibrary& Library() { return *SoundLibrary::instance; }

}  // namespace

// ---- AnimatedInteractable ----

void AnimatedInteractable::Start() {
  // The override replaces the base Start, so without this call the caption would never be looked
  // up.
  InteractableItem::Start();
  animator = GetComponentInParent<engine::Animator>();
}

// The offer is recomputed each frame from what is held, so a hold state set elsewhere lasts only
// until the next Update.
void AnimatedInteractable::Update() { Gate(Steps::Holding<PickupView13>()); }

void AnimatedInteractable::Interact() {
  animator->Play(UseStates::kOpen);
  // Stays enabled until DisableCollider is called.
  targetCollider->set_enabled(true);
  layerObjectA->set_layer(9);
  layerObjectB->set_layer(0);
  Steps::ClipAtPoint(Library().animatedUseClip, *this, 0.35f);
  done = true;
}

void AnimatedInteractable::DisableCollider() { targetCollider->set_enabled(false); }

void AnimatedInteractable::Declare(engine::Declaration<AnimatedInteractable>& d) {
  using T = AnimatedInteractable;
  d.Field("targetCollider", &T::targetCollider)
      .Field("animator", &T::animator)
      .Field("layerObjectA", &T::layerObjectA)
      .Field("layerObjectB", &T::layerObjectB)
      .Field("done", &T::done)
      .Method("DisableCollider", &T::DisableCollider);
}
ENGINE_REGISTER(AnimatedInteractable)

// ---- CountedPickup ----

std::string CountedPickup::TakeState() const { return TakeStates::H + std::to_string(count + 1); }

// The count picks both the view slot and the animation state: count 1 gives slot 22 + 1 = 23 and
// the H state name followed by 2.
void CountedPickup::Interact() {
  PickUp();
  // A count outside 0 to 2 has no view of its own. The item is still picked up, but no slot is
  // indexed.
  if (count < 0 || count > 2) return;
  HeldItemViews::ShowHeld(HeldItemViews::slots[static_cast<size_t>(kFirstViewSlot + count)], TakeState());
}

void CountedPickup::Declare(engine::Declaration<CountedPickup>& d) { d.Field("count", &CountedPickup::count); }
ENGINE_REGISTER(CountedPickup)

// ---- HandsStateToggle ----

void HandsStateToggle::Start() { image = GetComponent<engine::Image>(); }

// A missing PlayerHands counts as not carrying. The image and its raycast target are switched
// together, so the hidden button cannot take clicks meant for what lies behind it.
void HandsStateToggle::Update() {
  const bool carrying = PlayerHands::instance && PlayerHands::instance->HasCarried();
  image->set_enabled(carrying);
  image->set_raycastTarget(carrying);
}

void HandsStateToggle::Declare(engine::Declaration<HandsStateToggle>&) {}
ENGINE_REGISTER(HandsStateToggle)

// ---- AnimatedColliderToggle ----

void AnimatedColliderToggle::Start() {
  killer = engine::FindObjectOfType<KillerAI>();
  captureHandler = engine::FindObjectOfType<PlayerCaptureHandler>();
}

void AnimatedColliderToggle::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->tag() == kPlayerTag) SpringDirect();
}

// Only the animation is limited to the first springing; the lock, noise and sound happen on every
// call. Turning the collider off keeps the player from setting the trap off again until Rearm.
void AnimatedColliderToggle::SpringDirect() {
  if (!sprung) animator->Play(UseStates::kSpring);
  sprung = true;
  trapCollider->set_enabled(false);
  captureHandler->SetControlsLocked(true);
  killer->HearNoise(noiseSource, false);
  hiddenObject->SetActive(false);
  Steps::ClipAtPoint(Library().trapClip, *this, 0.7f);
  // The method is named by a string, which has to stay in step with the name registered in
  // Declare.
  Invoke("Rearm", kRearmSeconds);
}

// Restores the collider alone: sprung stays true and hiddenObject stays hidden, so a second
// springing skips the animation.
void AnimatedColliderToggle::Rearm() { trapCollider->set_enabled(true); }

void AnimatedColliderToggle::Declare(engine::Declaration<AnimatedColliderToggle>& d) {
  using T = AnimatedColliderToggle;
  d.Field("trapCollider", &T::trapCollider)
      .Field("sprung", &T::sprung)
      .Field("hiddenObject", &T::hiddenObject)
      .Field("noiseSource", &T::noiseSource)
      .Field("animator", &T::animator)
      .Method("SpringDirect", &T::SpringDirect)
      .Method("Rearm", &T::Rearm);
}
ENGINE_REGISTER(AnimatedColliderToggle)

// ---- HeldItemAnimator ----

void HeldItemAnimator::Start() {
  InteractableItem::Start();
  materialSwapTarget = engine::FindObjectOfType<UseTargetMaterialSwap>();
  animator = GetComponentInParent<engine::Animator>();
  // The prop is searched for under the parent, so it may be a sibling or sit deeper. Update reads
  // it once PickupView11 is held, so the item has to be placed under a parent that has one.
  if (engine::Transform* parent = transform()->parent().get())
    fallingProp = parent->GetComponentInChildren<FallingNoiseProp>(true);
}

void HeldItemAnimator::Update() {
  Gate(Steps::Holding<PickupView11>() && fallingProp->released && !done, HoldState::State2);
}

void HeldItemAnimator::Interact() {
  // The hold state changes only at the next Update, so this stops a second use that arrives before
  // then.
  if (done) return;
  animator->Play(UseStates::kUse);
  materialSwapTarget->ActionA();
  Steps::ClipAtPoint(Library().materialSwapClip, *this, 0.3f);
  done = true;
}

void HeldItemAnimator::Declare(engine::Declaration<HeldItemAnimator>& d) {
  using T = HeldItemAnimator;
  d.Field("animator", &T::animator).Field("done", &T::done);
}
ENGINE_REGISTER(HeldItemAnimator)

// ---- ColliderDelayItem ----

void ColliderDelayItem::Start() {
  InteractableItem::Start();
  animator = GetComponentInParent<engine::Animator>();
  ownCollider = GetComponent<engine::Collider>();
}

void ColliderDelayItem::Update() {
  const bool offered = Steps::Holding<PickupView12>() && GateIsOpen(gate) && !started;
  Gate(offered);
  // The look ray cannot hit a disabled collider, so the item is out of reach while not offered,
  // whatever layer it is on.
  ownCollider->set_enabled(offered);
}

void ColliderDelayItem::Interact() {
  // Checked again here because the offer dates from the last Update and the gate may have closed
  // since.
  if (!GateIsOpen(gate)) return;
  started = true;
  animator->Play(UseStates::kOpen);
  StartCoroutine(DelayRoutine());
  Steps::ClipAtPoint(Library().delayedUseClip, *this, 0.2f);
}

// Interact returns at once and the swap follows later. Until the wait ends, collider1 keeps its
// state and the other four are left alone.
engine::IEnumerator ColliderDelayItem::DelayRoutine() {
  co_yield engine::WaitForSeconds(kDelaySeconds);
  collider1->set_enabled(false);
  for (auto* c : {&collider2, &collider3, &collider4, &collider5}) (*c)->set_enabled(true);
}

void ColliderDelayItem::Declare(engine::Declaration<ColliderDelayItem>& d) {
  using T = ColliderDelayItem;
  d.Field("gate", &T::gate)
      .Field("collider1", &T::collider1)
      .Field("collider2", &T::collider2)
      .Field("collider3", &T::collider3)
      .Field("collider4", &T::collider4)
      .Field("collider5", &T::collider5)
      .Field("animator", &T::animator)
      .Field("started", &T::started);
}
ENGINE_REGISTER(ColliderDelayItem)

// ---- ParticleItem ----

void ParticleItem::Start() {
  InteractableItem::Start();
  particles = transform()->GetChild(0)->GetComponent<engine::ParticleSystem>();
  secondChild = transform()->GetChild(1)->gameObject();
}

void ParticleItem::Update() { Gate(Steps::Holding<PickupView10>(), HoldState::State1); }

void ParticleItem::Interact() {
  particles->Stop();
  secondChild->SetActive(false);
}

// Nothing to declare, since both references are taken from the children in Start.
void ParticleItem::Declare(engine::Declaration<ParticleItem>&) {}
ENGINE_REGISTER(ParticleItem)

// ---- SwitchInteractable ----

void SwitchInteractable::Start() {
  InteractableItem::Start();
  firstChild = transform()->GetChild(0)->gameObject();
  secondChild = transform()->GetChild(1)->gameObject();
}

// There is no per-frame gate here, so the Unavailable state set below holds until something such
// as Reset changes it. The linked object is optional; the two children are not.
void SwitchInteractable::Interact() {
  if (linkedObject) linkedObject->SetActive(true);
  firstChild->SetActive(false);
  secondChild->SetActive(true);
  SetHoldState(static_cast<int>(HoldState::Unavailable), true);
  switched = true;
  Steps::ClipAtPoint(Library().switchClip, *this, 0.7f);
}

void SwitchInteractable::Reset() {
  secondChild->SetActive(false);
  // Leaving Unavailable puts back the layer saved by Interact. The true has no effect here, as the
  // switch flag is read only on entry to Unavailable.
  SetHoldState(static_cast<int>(HoldState::State1), true);
}

void SwitchInteractable::Declare(engine::Declaration<SwitchInteractable>& d) {
  using T = SwitchInteractable;
  d.Field("linkedObject", &T::linkedObject).Field("switched", &T::switched).Method("Reset", &T::Reset);
}
ENGINE_REGISTER(SwitchInteractable)

// ---- NameChoiceToggle ----

void NameChoiceToggle::Apply() {
  // Hiding both first means that at most one object shows after a change of name. A name that
  // matches neither constant leaves both hidden.
  HideBoth();
  const std::string& name = GameContext::instance->chosenName;
  if (name == kFirstName)
    objectA->SetActive(true);
  else if (name == kSecondName)
    objectB->SetActive(true);
}

void NameChoiceToggle::HideBoth() {
  objectA->SetActive(false);
  objectB->SetActive(false);
}

void NameChoiceToggle::Declare(engine::Declaration<NameChoiceToggle>& d) {
  using T = NameChoiceToggle;
  d.Field("objectA", &T::objectA).Field("objectB", &T::objectB).Method("Apply", &T::Apply).Method("HideBoth", &T::HideBoth);
}
ENGINE_REGISTER(NameChoiceToggle)

// ---- ThrowHeldRelay ----

void ThrowHeldRelay::ThrowHeld() {
  PlayerHands& hands = *PlayerHands::instance;
  // GetHeld is used only after the check, so empty hands do nothing. Drop is virtual, so each kind
  // of item decides how it is thrown.
  if (hands.IsHoldingAnything()) hands.GetHeld()->Drop(true);
}

void ThrowHeldRelay::Declare(engine::Declaration<ThrowHeldRelay>& d) { d.Method("ThrowHeld", &ThrowHeldRelay::ThrowHeld); }
ENGINE_REGISTER(ThrowHeldRelay)

// ---- DeliverySpot ----

void DeliverySpot::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->tag() == kPlayerTag && counter->count != kDeliveries) Deliver();
}

// Clears the held views and the action input without touching the count; CountDelivery adds the
// count on top.
void DeliverySpot::ReleaseOnly() {
  HeldItemViews::HideAllHeld();
  actionInput->ReleaseAll();
}

void DeliverySpot::CountDelivery() {
  counter->count += 1;
  ReleaseOnly();
}

void DeliverySpot::HideFinale() {
  finaleObjectA->SetActive(false);
  finaleObjectB->SetActive(false);
}

// What the player brings is judged by which held view is active, not by asking PlayerHands. Once
// the finale is reached, further calls do nothing.
void DeliverySpot::Deliver() {
  if (finished || finaleDone) return;
  struct Slot {
    // The members are references, so although the loop copies each Slot, setting s.flag changes
    // deliveredA or deliveredB itself.
    Object& view;
    Object& delivered;
    bool& flag;
  };
  for (Slot s : {Slot{heldViewA, deliveredObjectA, deliveredA}, Slot{heldViewB, deliveredObjectB, deliveredB}}) {
    if (!s.view->activeSelf()) continue;
    s.view->SetActive(false);
    s.delivered->SetActive(true);
    s.flag = true;
    CountDelivery();
    // Does not cancel the finale when this is the third item: finaleDone is still false, so the
    // next Update shows the objects again.
    HideFinale();
  }
  if (heldViewC->activeSelf()) {
    deliveredC = true;
    heldViewC->SetActive(false);
    deliveredObjectC->SetActive(true);
    CountDelivery();
    engine::AudioSource::PlayClipAtPoint(SoundLibrary::PickFrom(Library().targetClips), soundPoint->position(), 0.75f);
  }
}

void DeliverySpot::Update() {
  if (deliveredA) hintObjectA->SetActive(false);
  if (deliveredB) hintObjectB->SetActive(false);
  if (deliveredC) hintObjectC->SetActive(false);
  // Tests for exactly 3, so the counter has to hold that value when an Update runs. With two items
  // in, a third delivery makes it 3, and the next Update sets finished and swaps the delivered
  // objects for the finale.
  if (counter->count == kDeliveries) finished = true;
  if (finished && !finaleDone) {
    finaleObjectA->SetActive(true);
    finaleObjectB->SetActive(true);
    for (auto* o : {&deliveredObjectA, &deliveredObjectB, &deliveredObjectC}) (*o)->SetActive(false);
    // Makes the swap happen once; otherwise every frame would show the finale objects again and
    // undo a later HideFinale.
    finaleDone = true;
  }
}

void DeliverySpot::Declare(engine::Declaration<DeliverySpot>& d) {
  using T = DeliverySpot;
  d.Field("finaleObjectA", &T::finaleObjectA)
      .Field("actionInput", &T::actionInput)
      .Field("soundPoint", &T::soundPoint)
      .Field("heldViewA", &T::heldViewA)
      .Field("heldViewB", &T::heldViewB)
      .Field("heldViewC", &T::heldViewC)
      .Field("counter", &T::counter)
      .Field("finished", &T::finished)
      .Field("finaleDone", &T::finaleDone)
      .Field("finaleObjectB", &T::finaleObjectB)
      .Field("hintObjectA", &T::hintObjectA)
      .Field("hintObjectB", &T::hintObjectB)
      .Field("hintObjectC", &T::hintObjectC)
      .Field("deliveredObjectA", &T::deliveredObjectA)
      .Field("deliveredObjectB", &T::deliveredObjectB)
      .Field("deliveredObjectC", &T::deliveredObjectC)
      .Field("deliveredA", &T::deliveredA)
      .Field("deliveredB", &T::deliveredB)
      .Field("deliveredC", &T::deliveredC)
      .Method("CountDelivery", &T::CountDelivery)
      .Method("ReleaseOnly", &T::ReleaseOnly)
      .Method("HideFinale", &T::HideFinale);
}
ENGINE_REGISTER(DeliverySpot)

}  // namespace game
