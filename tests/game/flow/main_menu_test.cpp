/*
 * Drives the menu scene from the game's own data through starting a level, locking toggles,
 * entering a name and reloading, partly by direct calls on the menu and partly by simulated clicks
 * and typed text. Choices sit in the widgets and the name list until StartGame copies them into
 * the GameContext, which outlives the scene change. A requested scene becomes the active one in a
 * later world step, so the tests check the context first, then step, then compare the scene name.
 * One test leaves the scene out and checks the name comparison alone.
 */
#include "game/flow/main_menu.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"
#include "game/flow/game_context.h"
#include "game/flow/name_entry_list.h"

using namespace engine;
using namespace game;

namespace {

// The menu scene of the game's data, loaded into a fresh world.
class MenuScene {
 public:
  // A constructor cannot use the ASSERT macros, which return from the function, so a failed load
  // is recorded in `loaded` for the test to check. In that case menu and names stay empty.
  MenuScene() {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    std::string error;
    loaded = SceneManager::LoadSceneNow("MainMenu", &error);
    EXPECT_TRUE(loaded) << error;
    for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
    if (!loaded) return;
    menu = FindObjectOfType<MainMenu>();
    names = NameEntryList::instance;
    world.Step();  // Start
  }
  GameContext& context() { return *GameContext::instance; }
  // The ASSERT leaves only this helper, not the calling test, which runs on after a missing path.
  void Click(const std::string& path) {
    Ref<GameObject> go = GameObject::Find(path);
    ASSERT_TRUE(go) << path;
    PointerEventData data;
    SimulateClick(*go, data);
  }
  // The text carries no target of its own, so the tests click the input field before they type.
  // The step gives the UI a frame to take the text in.
  void Type(const std::string& text) {
    InputState::TypeText(text);
    world.Step();
  }
  std::string activeScene() { return SceneManager::GetActiveScene().name(); }

  // Declared first, so the world exists before the constructor body loads the scene and is
  // destroyed after the references below it.
  World world;
  bool loaded = false;
  Ref<MainMenu> menu;
  Ref<NameEntryList> names;
};

TEST(MainMenuStart, WritesTheModesFlagsIntoTheContextAndLoadsTheLevel) {
  struct Case {
    int mode;
    bool option;
    bool belowTwo, noises, passive;
  };
  // belowTwo holds for modes 0 and 1, noises for 0, 1, 4 and 5, and passive for 5 alone. Mode 0 is
  // paired with an option that is off: the option is set after the mode, and StartGame must copy
  // the toggle as it stands.
  const std::vector<Case> cases = {
      {0, false, true, true, false}, {1, true, true, true, false},   {2, false, false, false, false},
      {3, true, false, false, false}, {4, false, false, true, false}, {5, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    MenuScene s;
    ASSERT_TRUE(s.loaded);
    s.menu->modeDropdown->set_value(c.mode);
    s.menu->optionToggle->set_isOn(c.option);
    s.menu->StartGame();
    GameContext& ctx = s.context();
    EXPECT_EQ(ctx.mode, c.mode);
    EXPECT_EQ(ctx.optionEnabled, c.option);
    EXPECT_EQ(ctx.modeBelowTwo, c.belowTwo);
    EXPECT_EQ(ctx.randomNoisesEnabled, c.noises);
    EXPECT_EQ(ctx.killerPassive, c.passive);
    EXPECT_EQ(ctx.chosenName, "");  // no name was checked
    EXPECT_TRUE(s.menu->loadingPanel->activeSelf());
    s.world.Step();
    EXPECT_EQ(s.activeScene(), MainMenu::kFirstLevelScene);
    EXPECT_EQ(GameContext::instance.get(), &ctx);  // kept across the load
  }
  MenuScene s;
  s.menu->StartGameSecondLevel();
  s.world.Step();
  EXPECT_EQ(s.activeScene(), MainMenu::kSecondLevelScene);
}

TEST(MainMenuStart, AMissingReferenceStopsItBeforeTheContextIsWritten) {
  // Each case clears one reference that StartGame needs. Whichever is missing, the exception must
  // come before the first write, so the context is never left half filled.
  const std::vector<std::pair<const char*, std::function<void(MenuScene&)>>> cases = {
      {"startGuard", [](MenuScene& s) { s.menu->startGuard = nullptr; }},
      {"optionToggle", [](MenuScene& s) { s.menu->optionToggle = nullptr; }},
      {"modeDropdown", [](MenuScene& s) { s.menu->modeDropdown = nullptr; }},
      {"the name list", [](MenuScene&) { NameEntryList::instance = nullptr; }},
  };
  for (auto& [name, unset] : cases) {
    SCOPED_TRACE(name);
    MenuScene s;
    s.menu->modeDropdown->set_value(5);
    s.menu->optionToggle->set_isOn(true);
    // Done after the widgets are set, because the two calls above go through the same references.
    unset(s);
    EXPECT_THROW(s.menu->StartGame(), NullReferenceException);
    // The dropdown was set to 5, so a 2 here is the value the context had before the start. Mode 5
    // with the option on would have made the three flags below true, so a partial write would show
    // there as well.
    EXPECT_EQ(s.context().mode, 2);
    EXPECT_FALSE(s.context().optionEnabled || s.context().killerPassive || s.context().randomNoisesEnabled);
    EXPECT_FALSE(s.menu->loadingPanel->activeSelf());
    // A scene load that had been requested would take effect in this step.
    s.world.Step();
    EXPECT_EQ(s.activeScene(), "MainMenu");
  }
}

TEST(MainMenuToggles, ModesZeroAndOneLockTheOptionsOn) {
  struct Case {
    int mode;
    bool on;
    int count;
    bool locked;
  };
  // The option adds one to the count of an unlocked mode: mode 2 gives 5 or 6, mode 3 gives 3 or
  // 4, mode 4 gives 2 or 3, mode 5 gives 5 or 6. Modes 0 and 1 force the option on and so give 6
  // even when it was set off. An unknown mode such as 7 gives -1 and locks nothing.
  const std::vector<Case> cases = {
      {0, false, 6, true},  {1, false, 6, true},  {2, false, 5, false}, {2, true, 6, false},
      {3, false, 3, false}, {3, true, 4, false},  {4, false, 2, false}, {4, true, 3, false},
      {5, false, 5, false}, {5, true, 6, false},  {7, false, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.on ? " on" : " off"));
    MenuScene s;
    s.menu->modeDropdown->AddOptions({"Mode 6", "Mode 7"});  // room for a mode the game never offers
    s.menu->modeDropdown->set_value(c.mode);
    s.menu->optionToggle->set_isOn(c.on);
    EXPECT_EQ(s.menu->ApplyModeToToggles(), c.count);
    for (auto* t : {s.menu->optionToggle.get(), s.menu->secondOptionToggle.get()}) {
      EXPECT_EQ(t->interactable(), !c.locked);
      if (c.locked) {
        EXPECT_TRUE(t->isOn());
      }
    }
  }
}

TEST(MainMenuToggles, TheContextToggleFollowsTheModeIntoTheContext) {
  MenuScene s;
  Ref<Toggle> toggle = s.menu->contextToggle;
  // The first click opens the list. Its items can only be found by path once it is open, and an
  // item's path holds both its index and its label.
  s.Click("Canvas/ModeDropdown");
  s.Click("Canvas/ModeDropdown/Dropdown List/Item 1: Mode 1");  // the dropdown's event refreshes it
  EXPECT_TRUE(toggle->isOn());
  EXPECT_FALSE(toggle->interactable());
  EXPECT_TRUE(s.context().modeBelowTwo);

  s.menu->modeDropdown->set_value(3);
  EXPECT_TRUE(toggle->interactable());
  s.Click("Canvas/ContextToggle");
  s.menu->RefreshContextToggle();
  EXPECT_FALSE(s.context().modeBelowTwo);
  s.context().ClearModeBelowTwo();
  EXPECT_FALSE(s.context().modeBelowTwo);
  EXPECT_TRUE(s.menu->IsModeBelowTwo() == false && s.menu->GetMode() == 3 && !s.menu->HasRandomNoises());
  s.menu->modeDropdown->set_value(5);
  EXPECT_TRUE(s.menu->IsModeFive() && s.menu->HasRandomNoises());
}

TEST(NameEntry, ANameMatchesInAnyLetterCaseAndTheListedSpellingIsChosen) {
  MenuScene s;
  // Returns a fresh copy of the log on each call, so every check sees the log as it is at that
  // moment.
  const auto played = [] { return AudioSource::playLog(); };
  s.Click("Canvas/NameEntry/Input");
  // A name that is not in the list: the check must choose nothing, empty the field, colour the
  // mark as rejected and leave the panel open, yet still play the click.
  s.Type("nObOdY");
  s.names->Check();
  EXPECT_EQ(s.names->chosenEntry, "");
  EXPECT_EQ(s.names->inputField->text(), "");
  EXPECT_EQ(s.names->markGraphic->color(), s.names->rejectedColour);
  EXPECT_EQ(s.names->frameGraphic->color(), Color(1, 1, 1, 1));
  EXPECT_TRUE(s.menu->nameEntryPanel->activeSelf());
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].clip, "ui_click_b");
  EXPECT_FLOAT_EQ(played()[0].volume, 0.5f);

  s.Type("\n");  // ending the edit resets the mark
  EXPECT_EQ(s.names->markGraphic->color(), s.names->acceptedColour);

  s.Click("Canvas/NameEntry/Input");
  s.Type("mORGAN");
  // The mixed-case input finds entry 1. The check then takes the list's spelling, Morgan, and not
  // the typed one, and closes the panel.
  EXPECT_EQ(s.names->IndexOfInput(), 1);
  s.Click("Canvas/NameEntry/CheckButton");
  EXPECT_EQ(s.names->chosenEntry, "Morgan");
  EXPECT_EQ(s.names->resultLabel->text(), "Morgan");
  EXPECT_EQ(s.names->frameGraphic->color(), Color(0.9f, 0.9f, 0.9f, 1));
  EXPECT_FALSE(s.menu->nameEntryPanel->activeSelf());
  ASSERT_EQ(played().size(), 2u);
  EXPECT_TRUE(played()[0].cut);  // one interface source: a new click cuts the last one
  EXPECT_EQ(played()[1].clip, "ui_click_b");

  s.menu->StartGame();
  EXPECT_EQ(s.context().chosenName, "Morgan");

  s.names->Clear();
  EXPECT_EQ(s.names->chosenEntry, "");
  EXPECT_EQ(s.names->resultLabel->text(), "");
}

TEST(NameEntry, CaseIsIgnoredTheWayTheRuntimesOrdinalComparisonDoes) {
  // The strings are UTF-8 bytes. "Sam " and "Sa" show that length counts: a trailing space is not
  // trimmed and a prefix is not enough. The literal is split before the last e because that letter
  // would otherwise be read as one more hex digit of the escape.
  const std::vector<std::tuple<const char*, const char*, bool>> cases = {
      {"Morgan", "MORGAN", true},
      {"Zo\xc3\xab", "ZO\xc3\x8b", true},          // Latin-1
      {"\xd0\x90\xd0\xbd\xd1\x8f", "\xd0\xb0\xd0\x9d\xd0\xaf", true},  // Cyrillic
      {"\xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb1", "\xcf\x83\xce\x9f\xce\xa6\xce\xaf\xce\x91", true},  // Greek
      {"Sam", "Sam ", false},
      {"Sam", "Sa", false},
      {"stra\xc3\x9f" "e", "STRASSE", false},  // no expansions, as with ordinal comparison
  };
  for (auto& [a, b, equal] : cases) EXPECT_EQ(EqualsOrdinalIgnoreCase(a, b), equal) << a << " / " << b;
}

TEST(GameContext, TheFirstContextSurvivesAReloadedMenuAndKeepsItsValues) {
  MenuScene s;
  GameContext* first = GameContext::instance.get();
  s.menu->modeDropdown->set_value(4);
  s.menu->StartGame();
  s.world.Step();
  ASSERT_EQ(s.activeScene(), MainMenu::kFirstLevelScene);

  // The reloaded scene brings a second context with it, which has to give way to the one already
  // there.
  SceneManager::LoadScene("MainMenu");
  s.world.Step();
  ASSERT_EQ(s.activeScene(), "MainMenu");
  s.world.Step();  // the copy's destroy takes effect at the end of its frame
  auto contexts = FindObjectsOfType<GameContext>(true);
  ASSERT_EQ(contexts.size(), 1u);
  EXPECT_EQ(contexts[0].get(), first);
  EXPECT_EQ(GameContext::instance.get(), first);
  // A menu's context starts at mode 2, so 4 shows that the reload did not reset the surviving one.
  // The noises flag follows from mode 4 too.
  EXPECT_EQ(first->mode, 4);
  EXPECT_TRUE(first->randomNoisesEnabled);
  EXPECT_NE(NameEntryList::instance, s.names);  // the new menu's list took over
}

TEST(MainMenuDemo, TheBundledInputPicksAModeAndANameAndStartsTheLevel) {
  MenuScene s;
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/main_menu_demo.txt"));
  // The limit of 300 turns a script that never reaches the level into a failure instead of an
  // endless run.
  ASSERT_TRUE(s.world.RunUntil([&] { return s.activeScene() == MainMenu::kFirstLevelScene; }, 300));
  for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
  GameContext& ctx = s.context();
  EXPECT_EQ(ctx.mode, 5);
  EXPECT_TRUE(ctx.optionEnabled);
  EXPECT_TRUE(ctx.randomNoisesEnabled);
  EXPECT_TRUE(ctx.killerPassive);
  EXPECT_FALSE(ctx.modeBelowTwo);
  EXPECT_EQ(ctx.chosenName, "Morgan");
  EXPECT_TRUE(GameObject::Find("GameContext"));  // where --show finds it
}

}  // namespace
