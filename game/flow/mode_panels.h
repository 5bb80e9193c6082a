#pragma once
// Panels that follow the menu's game mode and the detail panel's control mode.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class DetailSettingsPanel;
class MainMenu;

class ModeSelectMenu : public engine::MonoBehaviour {
  ENGINE_OBJECT(ModeSelectMenu, engine::MonoBehaviour)

 public:
  static constexpr const char* kSelectLogs[4] = {"Control mode 0", "Control mode 1", "Control mode 2",
                                                 "Control mode 3"};

  engine::Ref<DetailSettingsPanel> settingsPanel;
  engine::Ref<engine::GameObject> objectA;
  engine::Ref<engine::GameObject> objectB;
  engine::Ref<engine::GameObject> objectC;

  void Start() override;
  // Each acts only when the panel's controlMode equals its number.
  void SelectZero();
  void SelectOne();
  void SelectTwo();
  void SelectThree();
  void Refresh();

  static void Declare(engine::Declaration<ModeSelectMenu>& d);

 private:
  bool Is(int mode) const;
};

class ModePanelSwitcher : public engine::MonoBehaviour {
  ENGINE_OBJECT(ModePanelSwitcher, engine::MonoBehaviour)

 public:
  engine::Ref<MainMenu> menu;
  std::vector<engine::Ref<engine::GameObject>> modePanels;

  void Start() override;
  // A mode without a panel in the list hides the active ones and logs one warning.
  void ShowModePanel();
  void HideAll();

  static void Declare(engine::Declaration<ModePanelSwitcher>& d);
};

}  // namespace game
