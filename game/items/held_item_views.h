#pragma once
// The first-person view models, children of the hands rig, kept in thirty static slots.
// Slot order is not child order: the table in SlotChildIndex maps them.
#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class HeldItemViews : public engine::MonoBehaviour {
  ENGINE_OBJECT(HeldItemViews, engine::MonoBehaviour)

 public:
  static constexpr int kSlotCount = 30;
  static inline std::array<engine::Ref<engine::GameObject>, kSlotCount> slots;

  // The rig child index that fills view slot `slot`.
  static int SlotChildIndex(int slot);

  void Awake() override;
  void Start() override;

  // An empty take state only activates the view.
  static void ShowHeld(const engine::Ref<engine::GameObject>& view, const std::string& takeState);
  static void HideAllHeld();

  static void Declare(engine::Declaration<HeldItemViews>& d);
};

}  // namespace game
