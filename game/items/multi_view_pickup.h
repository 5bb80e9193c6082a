#pragma once
// A pickup whose three flags choose the view it shows when taken (slot 2, 3 or 4, or
// none). The sequence tool builds on it: its second flag is the tool's ready flag.
#include "game/items/pickup_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MultiViewPickup : public PickupItem {
  ENGINE_OBJECT(MultiViewPickup, PickupItem)

 public:
  bool firstFlag = false;
  bool secondFlag = false;
  bool thirdFlag = false;

  void Interact() override;
  void Drop(bool throwForward) override { DropOrThrow(throwForward); }

  static void Declare(engine::Declaration<MultiViewPickup>& d);
};

}  // namespace game
