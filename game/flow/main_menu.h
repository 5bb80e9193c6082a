#pragma once
// The main menu's start path: the mode, option and name go into GameContext, then a
// level loads. The menu's other panels and click sounds build on this.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/toggle.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MainMenu : public engine::MonoBehaviour {
  ENGINE_OBJECT(MainMenu, engine::MonoBehaviour)

 public:
  // The two level scenes the start buttons load.
  static constexpr const char* kFirstLevelScene = "Level1";
  static constexpr const char* kSecondLevelScene = "Level2";

  engine::Ref<engine::Toggle> contextToggle;
  bool keepInfoPanel = false;
  engine::Ref<engine::Dropdown> modeDropdown;
  engine::Ref<engine::Toggle> optionToggle;
  engine::Ref<engine::Object> startGuard;
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::GameObject> infoPanel;
  engine::Ref<engine::GameObject> secondPanel;
  engine::Ref<engine::GameObject> nameEntryPanel;
  engine::Ref<engine::Toggle> secondOptionToggle;

  void StartGame();
  void StartGameSecondLevel();
  // Locks the option toggles on in modes 0 and 1; returns the mode's displayed count.
  int ApplyModeToToggles();
  int GetMode() const;
  bool IsModeFive() const;
  bool IsModeBelowTwo() const;
  bool HasRandomNoises() const;
  void RefreshContextToggle();

  void HideNameEntryPanel();
  // Clip uiClipA for 1, else uiClipB, on the menu's own audio source; cuts the last one.
  void PlayUiSound(int which, float volume);

  static void Declare(engine::Declaration<MainMenu>& d);

 private:
  void StartLevel(const char* scene);
};

}  // namespace game
