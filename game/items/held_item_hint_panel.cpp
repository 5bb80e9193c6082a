/*
 * Update works out the panel afresh each frame from the three flags and the stage source's ammo,
 * so other code changes the display by changing those values. The panel needs flagC with neither
 * flagA nor flagB.
 */
#include "game/items/held_item_hint_panel.h"

#include "engine/data/declare.h"
#include "engine/ui/image.h"
#include "game/items/sequence_tool_item.h"

namespace game {

int HeldItemHintPanel::Stage() const { return stageSource->ammo; }

void HeldItemHintPanel::Update() {
  if (!flagC || flagA || flagB) {
    panel->SetActive(false);
    return;
  }
  panel->SetActive(true);
  engine::Image& first = *icon1->GetComponent<engine::Image>();
  engine::Image& second = *icon2->GetComponent<engine::Image>();
  // Ammo of 1 lights the first icon alone and 2 lights both.
  switch (Stage()) {
    case 0: first.set_enabled(false); second.set_enabled(false); break;
    case 1: first.set_enabled(true); second.set_enabled(false); break;
    case 2: first.set_enabled(true); second.set_enabled(true); break;
    default: break;  // no stage of its own: the icons stay as they are
  }
}

// flagA is kept. Clearing flagC is enough for the next Update to hide the panel.
void HeldItemHintPanel::ClearFlags() {
  flagB = false;
  flagC = false;
}

// Lasts only until the next Update if the flags still call for the panel.
void HeldItemHintPanel::HidePanel() { panel->SetActive(false); }

void HeldItemHintPanel::Declare(engine::Declaration<HeldItemHintPanel>& d) {
  using H = HeldItemHintPanel;
  d.Field("stageSource", &H::stageSource)
      .Field("panel", &H::panel)
      .Field("icon1", &H::icon1)
      .Field("icon2", &H::icon2)
      .Field("flagA", &H::flagA)
      .Field("flagB", &H::flagB)
      .Field("flagC", &H::flagC)
      .Method("ClearFlags", &H::ClearFlags)
      .Method("HidePanel", &H::HidePanel);
}

ENGINE_REGISTER(HeldItemHintPanel)

}  // namespace game
