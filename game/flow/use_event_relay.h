#pragma once
// The escape route's final interactable: interacting runs the exit sequence.
#include "game/items/interactable_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ExitUseSequence;

class UseEventRelay : public InteractableItem {
  ENGINE_OBJECT(UseEventRelay, InteractableItem)

 public:
  engine::Ref<ExitUseSequence> exitSequence;

  void Interact() override;

  static void Declare(engine::Declaration<UseEventRelay>& d);
};

}  // namespace game
