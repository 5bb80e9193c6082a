#pragma once
// Everything the player can look at and act on. The hold state decides whether the look
// ray offers the object (4 = unavailable) and, for 0 to 3, which action icon shows.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "game/flow/language_selector.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

enum class HoldState : int32_t { Available = 0, State1 = 1, State2 = 2, State3 = 3, Unavailable = 4 };

class InteractableItem : public engine::MonoBehaviour {
  ENGINE_OBJECT(InteractableItem, engine::MonoBehaviour)

 public:
  // Where an unavailable object goes so the look ray passes it by.
  static constexpr const char* kUnavailableLayer = "Ignore Raycast";

  HoldState holdState = HoldState::Available;
  int savedLayer = 0;
  bool layerSaved = false;
  std::string captionKey;
  // Resolved at start-up; empty when the selector has no entry for the key.
  std::optional<CaptionEntry> caption;

  void Start() override;

  // Only the first entry into state 4 moves the layer (layerSaved is never cleared).
  void SetHoldState(int state, bool switchLayer);
  // The per-frame gate of most items: `offeredState` (restoring a saved layer) while
  // offered, else unavailable with the layer switch.
  void Gate(bool offered, HoldState offeredState = HoldState::Available) {
    SetHoldState(static_cast<int>(offered ? offeredState : HoldState::Unavailable), true);
  }
  int holdStateValue() const { return static_cast<int>(holdState); }

  virtual void Interact() {}
  virtual void Drop(bool /*throwForward*/) {}
  virtual void Use() {}
  // Whether a held tool can act now (the on-screen use button shows while it can). The
  // tools answer from their ready or loaded flag; everything else is never ready.
  virtual bool IsReadyToAct() const { return false; }

  static void Declare(engine::Declaration<InteractableItem>& d);
};

}  // namespace game
