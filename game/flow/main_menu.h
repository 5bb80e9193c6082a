#pragma once
// The main menu: the start path (the mode, option and name go into GameContext, then a
// level loads), its panels, links and click sounds.
#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/toggle.h"

namespace engine {
template <class C>
class Declaration;
}

namespace engine {
class AudioSource;
}

namespace game {

// Sets the clip and volume and restarts the source, so a new click cuts the last one.
void PlayClickClip(engine::AudioSource& source, const engine::Ref<engine::AudioClip>& clip, float volume);

class MainMenu : public engine::MonoBehaviour {
  ENGINE_OBJECT(MainMenu, engine::MonoBehaviour)

 public:
  // The two level scenes the start buttons load.
  static constexpr const char* kFirstLevelScene = "Level1";
  static constexpr const char* kSecondLevelScene = "Level2";
  // Where the level's endings and loaders go back to.
  static constexpr const char* kReturnScene = "MainMenu";
  // Read at start through the save-file store; the menu does nothing with the value.
  static constexpr const char* kStartupKey = "menuStartup";
  static constexpr const char* kLinkA = "https://example.com/horror-game";
  static constexpr const char* kLinkB = "https://example.com/horror-game/news";
  // What the two delayed calls reach: the first level's start, once a button's
  // animation has played, and the second panel.
  static constexpr const char* kScheduledFirst = "StartGame";
  static constexpr const char* kScheduledSecond = "ShowSecondPanel";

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

  // Shows the cursor and reads the start-up key's int through the save-file store.
  void Start() override;

  void ShowNameEntryPanel();
  void HideNameEntryPanel();
  void ShowInfoPanel();
  void HideInfoPanel();
  void ShowSecondPanel();
  void HideSecondPanel();
  void OpenLinkA();
  void OpenLinkB();
  // Clip uiClipA for 1, else uiClipB, on the menu's own audio source; cuts the last one.
  void PlayUiSound(int which, float volume);
  void PlayClickSoft();
  void PlayClickQuiet();
  // Invoke by name of kScheduledFirst / kScheduledSecond after `delay` seconds.
  void ScheduleFirst(float delay);
  void ScheduleSecond(float delay);

  static void Declare(engine::Declaration<MainMenu>& d);

 private:
  void StartLevel(const char* scene);
};

}  // namespace game
