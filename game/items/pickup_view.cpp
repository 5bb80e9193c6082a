/*
 * Puts a taken item in the hand and shows the matching held view. The shared Interact runs the
 * inherited PickUp, then ShowView asks the concrete class for its slot number and animation state.
 * Some classes change that path by detaching from a parent, waiting for a linked target or
 * skipping the view.
 */
#include "game/items/pickup_view.h"

#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "game/items/held_item_views.h"

namespace game {

void PickupView::ShowView() const {
  // The concrete class picks the entry: PickupView7 shows slot 7 with TakeStates::B, which is
  // "TakeSide".
  HeldItemViews::ShowHeld(HeldItemViews::slots.at(static_cast<size_t>(viewSlot())), takeState());
}

void PickupView::Interact() {
  PickUp();
  ShowView();
}

void PickupView::Declare(engine::Declaration<PickupView>&) {}
ENGINE_REGISTER(PickupView)

void PickupView12::Declare(engine::Declaration<PickupView12>& d) { d.Method("Silence", &PickupView12::Silence); }
ENGINE_REGISTER(PickupView12)

void PickupView13::Interact() {
  PickupView::Interact();
  // Clearing stillAttached makes the detach a one-time step, so later takes leave the item's
  // parent alone.
  if (detachOnTake && stillAttached) {
    stillAttached = false;
    transform()->SetParent(nullptr, true);
  }
}

void PickupView13::Declare(engine::Declaration<PickupView13>& d) {
  d.Field("detachOnTake", &PickupView13::detachOnTake).Field("stillAttached", &PickupView13::stillAttached);
}
ENGINE_REGISTER(PickupView13)

void PickupView14::Update() {
  SetHoldState(static_cast<int>(linkedTarget->firstDone ? HoldState::Available : HoldState::Unavailable), true);
}

void PickupView14::Interact() {
  // Repeats the test made in Update, so a call that arrives before firstDone is set takes nothing,
  // whatever the hold state says.
  if (linkedTarget->firstDone) PickupView::Interact();
}

void PickupView14::Declare(engine::Declaration<PickupView14>& d) { d.Field("linkedTarget", &PickupView14::linkedTarget); }
ENGINE_REGISTER(PickupView14)

void PickupView25::Interact() {
  PickUp();
  // hideView skips the view alone; PickUp has already run by then.
  if (!hideView) ShowView();
}

void PickupView25::Declare(engine::Declaration<PickupView25>& d) { d.Field("hideView", &PickupView25::hideView); }
ENGINE_REGISTER(PickupView25)

#define GAME_PICKUP_VIEW_REGISTER(Name)                  \
  void Name::Declare(engine::Declaration<Name>&) {}      \
  ENGINE_REGISTER(Name)

GAME_PICKUP_VIEW_REGISTER(PickupView1)
GAME_PICKUP_VIEW_REGISTER(PickupView5)
GAME_PICKUP_VIEW_REGISTER(PickupView6)
GAME_PICKUP_VIEW_REGISTER(PickupView7)
GAME_PICKUP_VIEW_REGISTER(PickupView8)
GAME_PICKUP_VIEW_REGISTER(PickupView10)
GAME_PICKUP_VIEW_REGISTER(PickupView11)
GAME_PICKUP_VIEW_REGISTER(PickupView15)
GAME_PICKUP_VIEW_REGISTER(PickupView16)
GAME_PICKUP_VIEW_REGISTER(PickupView26)
GAME_PICKUP_VIEW_REGISTER(PickupView27)
GAME_PICKUP_VIEW_REGISTER(PickupView28)
GAME_PICKUP_VIEW_REGISTER(PickupView29)

}  // namespace game
