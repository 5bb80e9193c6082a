/*
 * Shows and hides objects to match a number held elsewhere. One component compares the settings
 * panel's control mode with four fixed layouts; the other uses the menu's game mode as an index
 * into a list of panels. Both find their source on start and read the number afresh on each call,
 * so they change nothing until one of their methods is called.
 */
#include "game/flow/mode_panels.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/detail_settings_panel.h"
#include "game/flow/main_menu.h"

namespace game {

namespace {

// Lets a layout leave any of its objects unassigned.
void SetIfPresent(const engine::Ref<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

void ModeSelectMenu::Start() { settingsPanel = engine::FindObjectOfType<DetailSettingsPanel>(); }

bool ModeSelectMenu::Is(int mode) const { return settingsPanel->controlMode == mode; }

// The layouts by control mode: 0 hides all three objects, 1 shows objectC alone, 2 shows objectB
// and objectC, 3 shows objectA alone.
void ModeSelectMenu::SelectZero() {
  if (!Is(0)) return;
  engine::Debug::Log(kSelectLogs[0], this);
  SetIfPresent(objectC, false);
  SetIfPresent(objectB, false);
  SetIfPresent(objectA, false);
}

void ModeSelectMenu::SelectOne() {
  if (!Is(1)) return;
  SetIfPresent(objectB, false);
  SetIfPresent(objectA, false);
  SetIfPresent(objectC, true);
  engine::Debug::Log(kSelectLogs[1], this);
}

void ModeSelectMenu::SelectTwo() {
  if (!Is(2)) return;
  SetIfPresent(objectB, true);
  engine::Debug::Log(kSelectLogs[2], this);
  SetIfPresent(objectA, false);
  SetIfPresent(objectC, true);
}

void ModeSelectMenu::SelectThree() {
  if (!Is(3)) return;
  SetIfPresent(objectB, false);
  SetIfPresent(objectA, true);
  engine::Debug::Log(kSelectLogs[3], this);
  SetIfPresent(objectC, false);
}

// All four can be called in turn because each returns early unless its number matches. A control
// mode outside 0 to 3 leaves the objects as they are.
void ModeSelectMenu::Refresh() {
  SelectZero();
  SelectOne();
  SelectTwo();
  SelectThree();
}

void ModeSelectMenu::Declare(engine::Declaration<ModeSelectMenu>& d) {
  d.Field("settingsPanel", &ModeSelectMenu::settingsPanel)
      .Field("objectA", &ModeSelectMenu::objectA)
      .Field("objectB", &ModeSelectMenu::objectB)
      .Field("objectC", &ModeSelectMenu::objectC)
      .Method("SelectZero", &ModeSelectMenu::SelectZero)
      .Method("SelectOne", &ModeSelectMenu::SelectOne)
      .Method("SelectTwo", &ModeSelectMenu::SelectTwo)
      .Method("SelectThree", &ModeSelectMenu::SelectThree)
      .Method("Refresh", &ModeSelectMenu::Refresh);
}

void ModePanelSwitcher::Start() { menu = engine::FindObjectOfType<MainMenu>(); }

void ModePanelSwitcher::ShowModePanel() {
  const int mode = menu->GetMode();
  // The negative test comes before the cast, which would turn -1 into a huge index, and the size
  // test before the element is read. An empty slot counts as no panel.
  const bool listed = mode >= 0 && static_cast<size_t>(mode) < modePanels.size() && modePanels[static_cast<size_t>(mode)];
  // A panel already up is left alone rather than switched off and on again.
  if (listed && modePanels[static_cast<size_t>(mode)]->activeSelf()) return;
  // Hiding comes before the missing-panel exit, so the last mode's panel does not linger: with
  // three panels, mode 4 ends with none showing.
  HideAll();
  if (!listed) {
    engine::Debug::LogWarning("No panel for mode " + std::to_string(mode) + "; all mode panels hidden", this);
    return;
  }
  modePanels[static_cast<size_t>(mode)]->SetActive(true);
}

void ModePanelSwitcher::HideAll() {
  for (const auto& panel : modePanels) {
    if (panel && panel->activeSelf()) panel->SetActive(false);
  }
}

void ModePanelSwitcher::Declare(engine::Declaration<ModePanelSwitcher>& d) {
  d.Field("menu", &ModePanelSwitcher::menu)
      .Field("modePanels", &ModePanelSwitcher::modePanels)
      .Method("ShowModePanel", &ModePanelSwitcher::ShowModePanel)
      .Method("HideAll", &ModePanelSwitcher::HideAll);
}

ENGINE_REGISTER(ModeSelectMenu)
ENGINE_REGISTER(ModePanelSwitcher)

}  // namespace game
