#pragma once
// The plain pickups, one class per view slot they show while held. Other scripts test
// what the hands hold by these classes, so every member stays a distinct type.
#include <string>

#include "game/items/pickup_item.h"
#include "game/items/use_target_animation.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// The take animations of the view models.
struct TakeStates {
  static constexpr const char* A = "Take";
  static constexpr const char* B = "TakeSide";
  static constexpr const char* C = "TakeTop";
  static constexpr const char* D = "TakeLow";
  static constexpr const char* E = "TakeBoth";
  static constexpr const char* F = "TakeCarry";
  static constexpr const char* G = "TakeLauncher";
  // Followed by the counted pickup's number (1 to 3).
  static constexpr const char* H = "TakeCounted";
  static constexpr const char* I = "TakeHeavy";
  static constexpr const char* J = "TakePlace";
  static constexpr const char* K = "TakeTool";
  static constexpr const char* L = "TakeUse";
  static constexpr const char* M = "TakeThrow";
  // The held view while an item is used on a target, and when the use is broken off.
  static constexpr const char* Use = "HeldUse";
  static constexpr const char* End = "HeldEnd";
  // A shooting tool's view after each shot.
  static constexpr const char* Shot = "Shot";
};

// Takes the item and shows view slot `viewSlot()` with `takeState()`.
class PickupView : public PickupItem {
  ENGINE_OBJECT(PickupView, PickupItem)

 public:
  virtual int viewSlot() const = 0;
  virtual const char* takeState() const = 0;

  void Interact() override;
  void Drop(bool throwForward) override { DropOrThrow(throwForward); }

  static void Declare(engine::Declaration<PickupView>& d);

 protected:
  void ShowView() const;
};

#define GAME_PICKUP_VIEW(Name, Slot, State)                    \
  class Name : public PickupView {                             \
    ENGINE_OBJECT(Name, PickupView)                            \
                                                               \
   public:                                                     \
    int viewSlot() const override { return Slot; }             \
    const char* takeState() const override { return State; }   \
    static void Declare(engine::Declaration<Name>& d);         \
  };

GAME_PICKUP_VIEW(PickupView1, 1, TakeStates::A)
GAME_PICKUP_VIEW(PickupView5, 5, TakeStates::A)
GAME_PICKUP_VIEW(PickupView6, 6, TakeStates::A)
GAME_PICKUP_VIEW(PickupView7, 7, TakeStates::B)
GAME_PICKUP_VIEW(PickupView8, 8, TakeStates::C)
GAME_PICKUP_VIEW(PickupView10, 10, TakeStates::B)
GAME_PICKUP_VIEW(PickupView11, 11, TakeStates::C)
GAME_PICKUP_VIEW(PickupView15, 15, TakeStates::A)
GAME_PICKUP_VIEW(PickupView16, 16, TakeStates::D)
GAME_PICKUP_VIEW(PickupView26, 26, TakeStates::A)
GAME_PICKUP_VIEW(PickupView27, 27, TakeStates::A)
GAME_PICKUP_VIEW(PickupView28, 28, TakeStates::A)
GAME_PICKUP_VIEW(PickupView29, 29, TakeStates::C)

#undef GAME_PICKUP_VIEW

// Its later impacts can be silenced from scene data.
class PickupView12 : public PickupView {
  ENGINE_OBJECT(PickupView12, PickupView)

 public:
  int viewSlot() const override { return 12; }
  const char* takeState() const override { return TakeStates::E; }
  void Silence() { silentImpact = true; }

  static void Declare(engine::Declaration<PickupView12>& d);
};

// Sat inside a moving object: leaves its parent on the first take when asked to.
class PickupView13 : public PickupView {
  ENGINE_OBJECT(PickupView13, PickupView)

 public:
  bool detachOnTake = false;
  bool stillAttached = true;

  int viewSlot() const override { return 13; }
  const char* takeState() const override { return TakeStates::A; }
  void Interact() override;

  static void Declare(engine::Declaration<PickupView13>& d);
};

// Lies out of reach until its linked use target has been used the first time.
class PickupView14 : public PickupView {
  ENGINE_OBJECT(PickupView14, PickupView)

 public:
  engine::Ref<UseTargetAnimation> linkedTarget;

  int viewSlot() const override { return 14; }
  const char* takeState() const override { return TakeStates::A; }
  void Update() override;
  void Interact() override;

  static void Declare(engine::Declaration<PickupView14>& d);
};

// Goes into the hand without a view when hideView is set.
class PickupView25 : public PickupView {
  ENGINE_OBJECT(PickupView25, PickupView)

 public:
  bool hideView = false;

  int viewSlot() const override { return 25; }
  const char* takeState() const override { return TakeStates::A; }
  void Interact() override;

  static void Declare(engine::Declaration<PickupView25>& d);
};

}  // namespace game
