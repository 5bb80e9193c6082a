/*
 * Awake fills the static slots from the rig's children, and Start hides them all. Other classes
 * then show a view through ShowHeld or clear the hands with HideAllHeld. Both follow the handles
 * without a test, so Awake must have filled the slots first.
 */
#include "game/items/held_item_views.h"

#include "engine/anim/animator.h"
#include "engine/core/exceptions.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
// The initialiser is there for its side effect: it registers a reset that empties the slots, and
// the comma expression then yields true.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { HeldItemViews::slots = {}; }), true);

// Each child index from 0 to 29 appears once, so no two slots share a view. Slot 0 takes child 24,
// slot 9 child 0 and slot 19 child 10.
constexpr std::array<int, HeldItemViews::kSlotCount> kChildOfSlot = {
    24, 23, 18, 19, 20, 17, 16, 21, 22,                            // slots 0-8
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15,  // slots 9-24
    25, 26, 27, 28, 29};                                           // slots 25-29
}  // namespace

int HeldItemViews::SlotChildIndex(int slot) {
  if (slot < 0 || slot >= kSlotCount) throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
  return kChildOfSlot[static_cast<size_t>(slot)];
}

void HeldItemViews::Awake() {
  engine::Transform& rig = *transform();
  for (int s = 0; s < kSlotCount; ++s) slots[static_cast<size_t>(s)] = rig.GetChild(SlotChildIndex(s))->gameObject();
}

void HeldItemViews::Start() { HideAllHeld(); }

void HeldItemViews::ShowHeld(const engine::Ref<engine::GameObject>& view, const std::string& takeState) {
  view->SetActive(true);
  if (takeState.empty()) return;
  engine::Animator& animator = *view->GetComponentInChildren<engine::Animator>();
  // Rebinding clears the state left from the last showing before the take state plays.
  animator.Rebind();
  animator.Play(takeState);
}

void HeldItemViews::HideAllHeld() {
  for (auto& view : slots) view->SetActive(false);
}

void HeldItemViews::Declare(engine::Declaration<HeldItemViews>&) {}

ENGINE_REGISTER(HeldItemViews)

}  // namespace game
