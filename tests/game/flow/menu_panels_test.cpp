/*
 * Exercises the buttons, panels, settings and start-up of the menu scene and checks what a player
 * would notice: the sound played, the objects shown, the links opened and the scene reached. Most
 * tests build a Menu, which loads the scene, runs its first frame and empties the play log, then
 * act on components found by path. Delays are covered by stepping the world a given number of
 * seconds. The start-up file and declared field tests set up a world of their own, because they
 * need control over what happens before or without the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/cursor.h"
#include "engine/io/application.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/declared_field.h"
#include "game/flow/detail_settings_panel.h"
#include "game/flow/first_run_panel.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_clicks.h"
#include "game/flow/menu_command_router.h"
#include "game/flow/mode_panels.h"
#include "game/flow/save_file_store.h"
#include "game/flow/toggle_object_switch.h"
#include "game/threats/animation_player.h"
#include "support/game_data.h"

using namespace engine;
using namespace game;

namespace {

// The world and the data are members, so both are in place before the constructor body loads the
// scene. They are also destroyed after the menu reference, in reverse order of declaration.
class Menu {
 public:
  Menu() {
    std::string error;
    EXPECT_TRUE(SceneManager::LoadSceneNow("MainMenu", &error)) << error;
    for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
    menu = FindObjectOfType<MainMenu>();
    world.Step();
    // Sounds from loading and the first frame are dropped, so tests may count records or take the
    // first one as the result of their own clicks.
    AudioSource::ClearPlayLog();
  }
  // Returns a value and so cannot use ASSERT: a missing object fails the test but still yields an
  // empty reference.
  template <class T>
  Ref<T> At(const std::string& path) {
    Ref<GameObject> go = GameObject::Find(path);
    EXPECT_TRUE(go) << path;
    return go ? go->GetComponent<T>() : Ref<T>();
  }
  void Click(const std::string& path) {
    Ref<GameObject> go = GameObject::Find(path);
    ASSERT_TRUE(go) << path;
    PointerEventData data;
    SimulateClick(*go, data);
  }
  // Counts on 60 steps a second. Adding 0.5 rounds to the nearest step, so 0.15 s gives 9 steps
  // even if the float product falls just short of 9.
  void Seconds(float s) { world.Step(static_cast<int>(s * 60.0f + 0.5f)); }
  // Needs at least one record in the log, since back() on an empty one is undefined.
  static const AudioPlayRecord& LastPlayed() { return AudioSource::playLog().back(); }
  std::string scene() { return SceneManager::GetActiveScene().name(); }

  World world;
  testing_support::GameData data;
  Ref<MainMenu> menu;
};

TEST(MenuCommandRouter, CommandZeroNudgesTheButtonAndStartsTheFirstLevelASecondLater) {
  Menu m;
  Ref<MenuCommandRouter> router = m.At<MenuCommandRouter>("MenuButtons/PlayButton");
  Ref<Transform> button = router->transform();
  // The nudge adds (10, 5) and puts z at 0, then takes the offset back within 0.15 s. Starting
  // from z = 7 shows that the depth is not restored: 7 becomes 0 and stays 0.
  button->set_position(Vector3(100, 40, 7));
  router->Click();
  ASSERT_FALSE(AudioSource::playLog().empty());
  EXPECT_EQ(m.LastPlayed().clip, "ui_click_a");
  EXPECT_FLOAT_EQ(m.LastPlayed().volume, 0.5f);
  EXPECT_EQ(button->position(), Vector3(110, 45, 0));
  EXPECT_TRUE(m.At<Animation>("MenuButtons/PlayButton")->IsPlaying("MenuButtonPop"));  // the second clip
  m.Seconds(0.15f);
  EXPECT_EQ(button->position(), Vector3(100, 40, 0));
  EXPECT_EQ(m.scene(), "MainMenu");
  // With the 0.15 s above this makes 63 steps, just past the one-second delay of 60.
  m.Seconds(0.9f);
  EXPECT_EQ(m.scene(), MainMenu::kFirstLevelScene);
}

TEST(MenuCommandRouter, AQuickSecondClickRestartsTheNudgeFromTheNudgedPlace) {
  Menu m;
  Ref<MenuCommandRouter> router = m.At<MenuCommandRouter>("MenuButtons/PlayButton");
  Ref<Transform> button = router->transform();
  button->set_position(Vector3(0, 0, 0));
  router->Nudge();
  // Three steps, short enough that the first nudge has not yet gone back. The second one therefore
  // takes (10, 5) as its home place and returns there, not to the origin.
  m.Seconds(0.05f);
  router->Nudge();
  m.Seconds(0.2f);
  EXPECT_EQ(button->position(), Vector3(10, 5, 0));  // as the game has it: left nudged
}

TEST(MenuCommandRouter, CommandOneStartsTheSecondLevelAtOnce) {
  Menu m;
  m.Click("MenuButtons/PlaySecondLevelButton");
  EXPECT_EQ(m.LastPlayed().clip, "ui_click_b");
  EXPECT_FLOAT_EQ(m.LastPlayed().volume, 0.5f);
  // One step is enough, as this command has none of the one-second wait of command zero.
  m.world.Step();
  EXPECT_EQ(m.scene(), MainMenu::kSecondLevelScene);
}

TEST(MainMenuPanels, HandlersShowHideLinkAndClick) {
  // `act` runs first and `check` right after it on the same Menu. A check in the middle of a
  // sequence, such as the one between two waits, therefore sits inside `act`.
  struct Case {
    const char* name;
    std::function<void(Menu&)> act;
    std::function<void(Menu&)> check;
  };
  const std::vector<Case> cases = {
      {"start shows the cursor", [](Menu&) {}, [](Menu&) { EXPECT_TRUE(Cursor::visible()); }},
      {"info panel",
       [](Menu& m) {
         m.menu->ShowInfoPanel();
         EXPECT_TRUE(m.menu->infoPanel->activeSelf());
         m.menu->HideInfoPanel();
       },
       [](Menu& m) {
         EXPECT_FALSE(m.menu->infoPanel->activeSelf());
         EXPECT_EQ(m.LastPlayed().clip, "ui_click_b");
       }},
      {"a kept info panel is left alone",
       [](Menu& m) {
         m.menu->keepInfoPanel = true;
         m.menu->ShowInfoPanel();
       },
       [](Menu& m) { EXPECT_FALSE(m.menu->infoPanel->activeSelf()); }},
      {"links",
       [](Menu& m) {
         m.Click("MenuButtons/LinkAButton");
         m.Click("MenuButtons/LinkBButton");
         m.Click("FirstRunPanel/LinkButton");
       },
       [](Menu&) {
         // The comparison covers order and number as well: the first-run panel's button opens link
         // A a second time.
         EXPECT_EQ(Application::openedUrls(),
                   (std::vector<std::string>{MainMenu::kLinkA, MainMenu::kLinkB, MainMenu::kLinkA}));
       }},
      {"soft click", [](Menu& m) { m.Click("MenuButtons/SoftClickButton"); },
       [](Menu& m) {
         EXPECT_EQ(m.LastPlayed().clip, "ui_click_a");
         EXPECT_FLOAT_EQ(m.LastPlayed().volume, 0.25f);
       }},
      {"quiet click", [](Menu& m) { m.Click("MenuButtons/QuietClickButton"); },
       [](Menu& m) {
         EXPECT_EQ(m.LastPlayed().clip, "ui_click_b");
         EXPECT_FLOAT_EQ(m.LastPlayed().volume, 0.2f);
       }},
      {"the delayed call shows the second panel after 0.2 s",
       [](Menu& m) {
         m.Click("MenuButtons/NewsButton");
         // 0.1 s is 6 steps, before the delay of 12 steps has run out. The further 9 steps bring
         // the total to 15, past it.
         m.Seconds(0.1f);
         EXPECT_FALSE(m.menu->secondPanel->activeSelf());
         m.Seconds(0.15f);
       },
       [](Menu& m) {
         EXPECT_TRUE(m.menu->secondPanel->activeSelf());
         // The first record and not the last, so the sound checked is the one that followed the
         // button press, whatever the delayed call may play.
         EXPECT_EQ(AudioSource::playLog().front().clip, "ui_click_a");
       }},
      {"the interface source plays the click and the swap",
       [](Menu& m) {
         m.Click("MenuButtons/ClickButton");
         m.Click("MenuButtons/DetailButton");
       },
       [](Menu& m) {
         // One record for the click and one for the swap.
         ASSERT_EQ(AudioSource::playLog().size(), 2u);
         EXPECT_EQ(m.LastPlayed().source, "MenuCamera");
         // Find serves as the test for being shown: the swap must leave the button group out of
         // its reach and bring the settings within it.
         EXPECT_FALSE(GameObject::Find("MenuButtons"));
         EXPECT_TRUE(GameObject::Find("DetailSettings"));
       }},
      {"quit", [](Menu& m) { m.Click("MenuButtons/QuitButton"); },
       [](Menu&) { EXPECT_TRUE(Application::quitRequested()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Menu for each case, so panels, flags and the play log do not carry over from the one
    // before.
    Menu m;
    c.act(m);
    c.check(m);
  }
}

// Does without the Menu class, whose constructor loads the scene, because the bad file has to be
// on disk before that.
TEST(MainMenuStartUp, AnUnreadableStartUpFileIsReportedOnceAndLeftOnDisk) {
  World world;
  testing_support::GameData data;
  const std::string path = SaveFileStore::PathOf(MainMenu::kStartupKey);
  // An output stream does not create missing directories.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // the scene reads them.
  std::ofstream(path, std::ios::binary) << "not a record";
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu", &error)) << error;
  world.Step();
  int warnings = 0;
  // Only warnings that name this path are counted, so an unrelated one cannot change the result.
  for (auto& r : Log::records()) warnings += r.type == LogType::Warning && r.text.find(path) != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(SaveFileStore::currentInt, 0);
  EXPECT_TRUE(Cursor::visible());
}

TEST(DetailSettingsPanel, DetailFlagsAreExclusiveAndTheChoiceGoesIntoTheTargetsFirstField) {
  Menu m;
  DetailSettingsPanel& panel = *DetailSettingsPanel::instance;
  EXPECT_TRUE(panel.detailHigh);  // from the dropdown at start
  struct Case {
    int index;
    bool low, medium, high;
  };
  // Index 0 is low, 1 medium and 2 high, while 5, which is beyond them, gives low. The cases share
  // one panel, so each starts from the flags the previous one left and must clear them.
  for (const Case& c : std::vector<Case>{{1, false, true, false}, {0, true, false, false}, {5, true, false, false},
                                         {2, false, false, true}}) {
    SCOPED_TRACE(c.index);
    panel.ApplyDetail(c.index);
    EXPECT_EQ(panel.detailLow, c.low);
    EXPECT_EQ(panel.detailMedium, c.medium);
    EXPECT_EQ(panel.detailHigh, c.high);
  }

  // hideObject is the first declared field of the target component, and the panel writes the
  // chosen object there. The dropdown does this through its change event.
  Ref<ClickSwapPanels> target = m.At<ClickSwapPanels>("DetailSettings/ChoiceBackButton");
  EXPECT_EQ(target->hideObject.object(), panel.choiceA0.object());
  panel.choiceDropdown->set_value(2);
  EXPECT_EQ(target->hideObject.object(), panel.choiceA2.object());
  // A choice of 3 has no object, so the target must keep the one from choice 2.
  panel.ApplyChoice(3);
  EXPECT_EQ(target->hideObject.object(), panel.choiceA2.object());

  panel.simpleControlsToggle->set_isOn(false);
  panel.toggleB->set_isOn(true);
  m.world.Step();
  EXPECT_EQ(panel.controlMode, 0);
  EXPECT_TRUE(panel.objectB->activeSelf());
  panel.simpleControlsToggle->set_isOn(true);
  m.world.Step();
  EXPECT_EQ(panel.controlMode, 1);
}

TEST(DeclaredField, AnObjectGoesOnlyIntoAReferenceFieldOfItsType) {
  World world;
  Ref<GameObject> go = GameObject::Create("Holder");
  Ref<ToggleObjectSwitch> holder = go->AddComponent<ToggleObjectSwitch>();  // first field: a Toggle
  Ref<Toggle> toggle = go->AddComponent<Toggle>();
  Ref<DetailSettingsPanel> panel = go->AddComponent<DetailSettingsPanel>();
  // Comes after the components are added, because a switch without a toggle can log an error of
  // its own, which would spoil the count at the end.
  Log::Clear();
  EXPECT_TRUE(WriteDeclaredObject(*holder, 0, toggle.get()));
  EXPECT_EQ(holder->toggle.get(), toggle.get());
  EXPECT_FALSE(WriteDeclaredObject(*holder, 0, go.get()));  // a game object is not a toggle
  EXPECT_FALSE(WriteDeclaredObject(*panel, 8, toggle.get()));  // controlMode, an int
  EXPECT_EQ(panel->controlMode, 1);
  EXPECT_FALSE(WriteDeclaredObject(*holder, 9, toggle.get()));
  // The refused writes above must leave the field as it was. Writing null, by contrast, is
  // accepted and empties it.
  EXPECT_EQ(holder->toggle.get(), toggle.get());
  EXPECT_TRUE(WriteDeclaredObject(*holder, 0, nullptr));
  EXPECT_FALSE(holder->toggle);
  int errors = 0;
  for (auto& r : Log::records()) errors += r.type == LogType::Error;
  // One for each refused write: the wrong type, the int field and index 9.
  EXPECT_EQ(errors, 3);
}

TEST(ModePanelSwitcher, ShowsTheModesPanelAndAModeWithoutOneHidesThemWithAWarning) {
  Menu m;
  ModePanelSwitcher& sw = *m.At<ModePanelSwitcher>("MenuButtons/ModePanels");
  sw.modePanels.resize(4);
  sw.modePanels[3] = nullptr;
  // A slot without a panel counts as not shown, so the result has one entry per slot.
  const auto active = [&] {
    std::vector<bool> a;
    for (auto& p : sw.modePanels) a.push_back(p && p->activeSelf());
    return a;
  };
  m.menu->modeDropdown->set_value(1);
  sw.ShowModePanel();
  EXPECT_EQ(active(), (std::vector<bool>{false, true, false, false}));
  // Two ways to have no panel: slot 3 exists but is empty, and 5 lies past the end of the four
  // slots.
  for (int mode : {3, 5}) {
    SCOPED_TRACE(mode);
    // Shown again in each round, so that there is a panel for the switcher to hide.
    sw.modePanels[1]->SetActive(true);
    m.menu->modeDropdown->set_value(mode);
    Log::Clear();
    sw.ShowModePanel();
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false, false}));
    int warnings = 0;
    for (auto& r : Log::records()) warnings += r.type == LogType::Warning;
    EXPECT_EQ(warnings, 1);
  }
}

TEST(SmallMenuComponents, FirstRunVersionAndToggleSwitch) {
  Menu m;
  EXPECT_TRUE(GameObject::Find("FirstRunPanel"));
  EXPECT_EQ(m.At<Text>("VersionLabel")->text(), Application::version());
  // The scene's own panel has already used up the first run in this data, so one that is added
  // later must hide itself.
  Ref<GameObject> later = GameObject::Create("LaterPanel");
  later->AddComponent<FirstRunPanel>();
  m.world.Step();
  EXPECT_FALSE(later->activeSelf());

  Ref<Toggle> extras = m.At<Toggle>("MenuButtons/ExtrasToggle");
  extras->set_isOn(true);
  EXPECT_TRUE(GameObject::Find("MenuButtons/ExtrasToggle/On"));
  EXPECT_FALSE(GameObject::Find("MenuButtons/ExtrasToggle/Off"));

  Ref<GameObject> go = GameObject::Create("Bare");
  // Inactive while the component is added, which holds back its start-up until SetActive(true)
  // below. By then onObject is set, the toggle is still missing and the log is empty, so the
  // single error comes from the switch.
  go->SetActive(false);
  Ref<GameObject> on = GameObject::Create("OnObject");
  Ref<ToggleObjectSwitch> bare = go->AddComponent<ToggleObjectSwitch>();
  bare->onObject = on;
  Log::Clear();
  go->SetActive(true);
  EXPECT_TRUE(on->activeSelf());
  ASSERT_EQ(Log::records().size(), 1u);
  EXPECT_EQ(Log::records()[0].type, LogType::Error);
}

}  // namespace
