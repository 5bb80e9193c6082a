/*
 * Turns key presses or outside calls into actions on the looked-at item, the hands and the motor,
 * and keeps the caption and icons in step with the look target. The target is read afresh from
 * ItemLookRaycast and the held things from PlayerHands, so nothing about them is stored here.
 * Start must run before crouching or flinging, since it finds the motor and the view transform
 * those use.
 */
#include "game/player/player_action_input.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "game/flow/quality_settings_applier.h"
#include "game/items/drag_joint.h"
#include "game/items/interactable_item.h"
#include "game/items/item_look_raycast.h"
#include "game/items/player_hands.h"
#include "game/items/player_view_marker.h"
#include "game/player/first_person_motor.h"
#include "game/player/player_state_fx.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { PlayerActionInput::instance = nullptr; }), true);

}  // namespace

void PlayerActionInput::Start() {
  instance = engine::Ref<PlayerActionInput>(this);
  stateFx = engine::FindObjectOfType<PlayerStateFx>();
  motor = engine::FindObjectOfType<FirstPersonMotor>();
  // The view marker is dereferenced at once, so the scene must hold one; a null stateFx is allowed
  // for in IsStunned.
  cameraTransform = engine::FindObjectOfType<PlayerViewMarker>()->transform();
}

bool PlayerActionInput::SimpleControls() { return QualitySettingsApplier::instance->simpleControls; }

bool PlayerActionInput::IsStunned() const {
  return stateFx && stateFx->stunned;
}

void PlayerActionInput::Update() {
  if (!SimpleControls()) {
    UpdateHud();
    return;
  }
  const ItemLookRaycast& look = *ItemLookRaycast::instance;
  // State -1 means there is no target. ShowCaption is kept to the other states because it
  // dereferences the target.
  if (look.GetTargetState() == -1)
    captionPanel->SetActive(false);
  else
    ShowCaption();
  holdingIndicator->set_enabled(PlayerHands::instance->IsHoldingAnything());
  if (engine::Input::GetKeyDown(kInteractKey)) InteractButton();
  if (engine::Input::GetKeyDown(kReleaseKey)) ReleaseAll();
  // The stun gates crouching alone; the other keys keep working through it.
  if (engine::Input::GetKeyDown(kCrouchKey) && !IsStunned()) CrouchOrStand(false);
  if (engine::Input::GetKeyDown(engine::KeyCode::Mouse0)) UseButton();
}

void PlayerActionInput::ShowCaption() {
  const InteractableItem& target = *ItemLookRaycast::instance->target;
  if (!target.caption) return;  // no entry: the panel stays as it was
  captionPanel->SetActive(true);
  captionText->set_text(target.caption->GetText());
}

void PlayerActionInput::UpdateHud() {
  const int s = ItemLookRaycast::instance->GetTargetState();
  if (s == -1) {
    actionIcon->set_enabled(false);
    captionPanel->SetActive(false);
  } else {
    ShowCaption();
    actionIcon->set_enabled(true);
    // The state doubles as the list index: state 2 shows the third sprite, and a state beyond the
    // list makes at() throw.
    actionIcon->set_sprite(stateSprites.at(static_cast<size_t>(s)));
  }
  holdingIndicator->set_enabled(PlayerHands::instance->IsHoldingAnything());
}

void PlayerActionInput::InteractButton() {
  const ItemLookRaycast& look = *ItemLookRaycast::instance;
  // HasTarget has to come first, since the hold state is read through the target.
  if (look.HasTarget() && look.target->holdState != HoldState::Unavailable) look.target->Interact();
}

void PlayerActionInput::UseButton() {
  if (auto tool = PlayerHands::instance->tool) tool->Use();
}

// With standUp set the motor is uncrouched without asking for headroom. Otherwise it toggles:
// standing gives !(false) and crouches, crouched with room gives !(true && true) and stands,
// crouched without room gives !(true && false) and stays down.
void PlayerActionInput::CrouchOrStand(bool standUp) {
  FirstPersonMotor& m = *motor;
  if (standUp)
    m.crouched = false;
  else
    m.crouched = !(m.crouched && m.CanStandUp());
}

bool PlayerActionInput::CrouchButton(bool standUp) {
  CrouchOrStand(standUp);
  return motor->crouched;
}

bool PlayerActionInput::ToggleCrouch(bool standUp) {
  if (!IsStunned()) CrouchOrStand(standUp);
  return motor->crouched;
}

void PlayerActionInput::ReleaseAll() {
  HeldItemHintPanel& flags = *toolFlags;
  flags.flagA = false;
  flags.flagB = false;
  flags.flagC = false;
  PlayerHands& hands = *PlayerHands::instance;
  // A carried body and a held item are handled independently, so one call can release both. The
  // carried object must have a DragJoint.
  if (hands.HasCarried()) {
    const engine::Transform& view = *cameraTransform;
    DragJoint& part = *hands.carried->GetComponent<DragJoint>();
    part.Attach(view.position(), view.forward(), kFlingReach, hands.carried->transform()->position());
  }
  if (hands.IsHoldingAnything()) hands.GetHeld()->Drop(true);
}

void PlayerActionInput::Declare(engine::Declaration<PlayerActionInput>& d) {
  using P = PlayerActionInput;
  d.Field("stateFx", &P::stateFx)
      .Field("toolFlags", &P::toolFlags)
      .Field("actionIcon", &P::actionIcon)
      .Field("holdingIndicator", &P::holdingIndicator)
      .Field("crouchIcon", &P::crouchIcon)
      .Field("stateSprites", &P::stateSprites)
      .Field("motor", &P::motor)
      .Field("cameraTransform", &P::cameraTransform)
      .Field("captionPanel", &P::captionPanel)
      .Field("captionText", &P::captionText)
      .Method("InteractButton", &P::InteractButton)
      .Method("UseButton", &P::UseButton)
      .Method("ReleaseAll", &P::ReleaseAll);
}

ENGINE_REGISTER(PlayerActionInput)

}  // namespace game
