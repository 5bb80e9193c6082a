/*
 * Runs the language selector, its captions and the texts that depend on it in a live world over a
 * real data folder, then compares the shown text, the stored record and the log. A test plants the
 * record or the objects first and then steps the world, because the starts that read the record
 * and apply captions run inside a step. A restart keeps the folder but not the objects, so a
 * choice reaches the next run through the file alone. The second fixture loads the shipped main
 * menu and works its buttons, dropdown and option toggle, with the mode count label reading the
 * result.
 */
#include "game/flow/language_selector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/death_counter_text.h"
#include "game/flow/language_child_switch.h"
#include "game/flow/localized_caption.h"
#include "game/flow/main_menu.h"
#include "game/flow/mode_count_label.h"
#include "game/flow/save_file_store.h"
#include "game/threats/round_randomizer.h"
#include "support/restartable_run.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFirst = LanguageSelector::kFirstCode;
constexpr const char* kSecond = LanguageSelector::kSecondCode;

// A run of the game over one persistent data folder; a new run over it is a restart.
class LanguageTest : public testing_support::RestartableRun {
 protected:
  // Must match the name the store gives the record, since tests plant raw bytes here for the
  // selector to find and look for set-aside copies under this path plus a suffix.
  std::string LanguageFile() const { return dir / (std::string(LanguageSelector::kLanguageKey) + ".dat"); }
  // Goes through the store and so expects a readable record; tests about damaged files compare raw
  // bytes instead.
  std::string Stored() const { return SaveFileStore::LoadString(LanguageSelector::kLanguageKey); }

  static Ref<LanguageSelector> AddSelector() {
    return GameObject::Create("Language")->AddComponent<LanguageSelector>();
  }
  // Its scene text is "scene" until a language is applied.
  static Ref<LocalizedCaption> AddCaption(const std::string& name) {
    // The caption is never handed its Text, so it has to find the one on its own object, which is
    // therefore added first. The texts and sizes can be filled in after AddComponent because the
    // caption applies itself at its start, in a later step. Sizes 18 and 12 differ so that a font
    // size alone tells which language was applied.
    Ref<GameObject> go = GameObject::Create(name);
    go->AddComponent<Text>()->set_text("scene");
    Ref<LocalizedCaption> c = go->AddComponent<LocalizedCaption>();
    c->firstText = name + " first";
    c->firstFontSize = 18;
    c->secondText = name + " second";
    c->secondFontSize = 12;
    return c;
  }
  static std::string Shown(const Ref<LocalizedCaption>& c) { return c->text->text(); }

};

TEST_F(LanguageTest, TheStartRestoresTheStoredChoiceOrChoosesAndStoresTheFirstLanguage) {
  struct Case {
    const char* name;
    const char* stored;   // nullptr: no file
    const char* garbage;  // written instead of a record
    const char* chosen;
  };
  const std::vector<Case> cases = {
      {"no file", nullptr, nullptr, kFirst},
      {"the first code", kFirst, nullptr, kFirst},
      {"the second code", kSecond, nullptr, kSecond},
      {"an unknown code", "fr", nullptr, kFirst},
      {"an unreadable file", nullptr, "not a record", kFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier rows leave a record behind, and it would decide the start of the "no file" row.
    // Clearing comes before the restart so that the new run begins over a folder without either
    // file.
    fs::remove(LanguageFile());
    fs::remove(LanguageFile() + ".unreadable");
    Restart();
    // SaveString produces a valid record, while WriteBytes goes round the store to leave something
    // it cannot parse. No row sets both.
    if (c.stored) SaveFileStore::SaveString(LanguageSelector::kLanguageKey, c.stored);
    if (c.garbage) test::WriteBytes(LanguageFile(), c.garbage);
    Ref<LanguageSelector> selector = AddSelector();
    Ref<LocalizedCaption> a = AddCaption("A"), b = AddCaption("B");
    world->Step();

    const bool second = std::string(c.chosen) == kSecond;
    EXPECT_EQ(selector->languageCode, c.chosen);
    EXPECT_EQ(selector->IsAlternateLanguage(), second);
    // For the "fr" row this shows that an unknown code is replaced on disk too: the start falls
    // back to the first language and stores that code over it.
    EXPECT_EQ(Stored(), c.chosen);
    for (auto& caption : {a, b}) {
      EXPECT_EQ(Shown(caption), caption->gameObject()->name() + (second ? " second" : " first"));
      EXPECT_EQ(caption->text->fontSize(), second ? 12 : 18);
    }
    // The damaged bytes survive under the aside name while the normal path already holds the new
    // record checked above. This counts as a warning; the loop below would fail on an error.
    if (c.garbage) {
      EXPECT_EQ(test::ReadBytes(LanguageFile() + ".unreadable"), c.garbage);
      EXPECT_TRUE(Log::Contains(LogType::Warning, "unreadable"));
    }
    for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
  }
}

TEST_F(LanguageTest, AnUnreadableFileIsKeptUnderAFreeNameOrElseNeverStoredOver) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;  // what lies where the file belongs
    int takenAsideNames;                                 // folders under the aside names
    std::string keptAs;                                  // "" when it cannot be kept
  };
  // Reading /proc/self/mem from its beginning fails on Linux although the file opens, which gives
  // a read failure without relying on permissions. The count of 1000 uses up the names the start
  // is willing to try.
  const std::vector<Case> cases = {
      {"the first aside name is taken", [](auto& p) { test::WriteBytes(p, "not a record"); }, 1,
       ".unreadable.1"},
      {"a file whose read fails", [](auto& p) { fs::create_symlink("/proc/self/mem", p); }, 0, ".unreadable"},
      {"every aside name is taken", [](auto& p) { test::WriteBytes(p, "not a record"); }, 1000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folders made under the aside names would spoil the next row, so the whole data folder is
    // rebuilt before the restart.
    fs::remove_all(dir.str());
    fs::create_directories(dir.str());
    Restart();
    c.make(LanguageFile());
    // Folder 0 takes ".unreadable" and folder n takes ".unreadable.n". A count of 1 thus leaves
    // ".unreadable.1" as the next free name, and 1000 reaches up to ".unreadable.999".
    for (int n = 0; n < c.takenAsideNames; ++n)
      fs::create_directory(LanguageFile() + ".unreadable" + (n == 0 ? "" : "." + std::to_string(n)));
    // Read only for the row whose file must stay where it is; in the symlink row the read is the
    // very thing that fails.
    const std::string before = c.keptAs.empty() ? test::ReadBytes(LanguageFile()) : "";
    Ref<LanguageSelector> selector = AddSelector();
    Ref<LocalizedCaption> a = AddCaption("A");
    world->Step();

    // The start goes on with the first language whatever the file was.
    EXPECT_EQ(selector->languageCode, kFirst);
    EXPECT_EQ(Shown(a), "A first");
    if (!c.keptAs.empty()) {
      // symlink_status looks at the link itself, so the check does not depend on what the moved
      // link points to.
      EXPECT_TRUE(fs::exists(fs::symlink_status(LanguageFile() + c.keptAs)));
      EXPECT_TRUE(Log::Contains(LogType::Warning, "kept as '" + LanguageFile() + c.keptAs + "'"));
      EXPECT_EQ(Stored(), kFirst);
      // The checks below concern only the row with no free name, where the original bytes must
      // outlast both the start and a later choice.
      continue;
    }
    EXPECT_TRUE(Log::Contains(LogType::Error, "could not be kept"));
    EXPECT_EQ(test::ReadBytes(LanguageFile()), before);
    selector->SetSecondLanguage();  // shown, still not stored over it
    EXPECT_EQ(Shown(a), "A second");
    EXPECT_EQ(test::ReadBytes(LanguageFile()), before);
  }
}

// A record that reads back without failure takes the same way as an unknown code: the first
// language is chosen and stored over it, with no aside file and no warning.
TEST_F(LanguageTest, ARecordHoldingAnEmptyStringIsAValueAndStaysInPlace) {
  SaveFileStore::SaveString(LanguageSelector::kLanguageKey, "");
  Ref<LanguageSelector> selector = AddSelector();
  world->Step();
  EXPECT_EQ(selector->languageCode, kFirst);
  EXPECT_EQ(Stored(), kFirst);
  EXPECT_FALSE(fs::exists(LanguageFile() + ".unreadable"));
  for (auto& r : Log::records()) EXPECT_TRUE(r.type != LogType::Warning && r.type != LogType::Error) << r.text;
}

TEST_F(LanguageTest, OnlySetLanguageSearchesForCaptionsAndAnIndexOutsideTheTwoChangesNothingElse) {
  Ref<LanguageSelector> selector = AddSelector();
  Ref<LocalizedCaption> a = AddCaption("A");
  world->Step();
  // The search at the start found A alone. The caption added next is missing from this list, which
  // is what the following calls rely on.
  ASSERT_EQ(selector->captions.size(), 1u);

  // Not started yet, so it shows what the selector gives it.
  Ref<LocalizedCaption> late = AddCaption("Late");
  selector->SetSecondLanguage();
  EXPECT_EQ(Shown(a), "A second");
  EXPECT_EQ(Shown(late), "scene");
  EXPECT_EQ(Stored(), kSecond);

  // Index 2 is out of range, yet the search still runs and the list grows from 1 to 2. The code,
  // the record and the shown texts stay as they were.
  selector->SetLanguage(2);
  EXPECT_EQ(selector->captions.size(), 2u);
  EXPECT_EQ(selector->languageCode, kSecond);
  EXPECT_EQ(Stored(), kSecond);
  EXPECT_EQ(Shown(late), "scene");

  // Late is reached now because the call above put it in the list; this call does no searching of
  // its own.
  selector->SetFirstLanguage();
  EXPECT_EQ(Shown(late), "Late first");
  EXPECT_EQ(Stored(), kFirst);

  // One destroyed since the search is passed over.
  Object::DestroyImmediate(a->gameObject());
  // The list still holds the destroyed A at this point, so applying has to skip dead entries. The
  // out-of-range call below searches again and brings the size from 2 down to 1.
  selector->SetSecondLanguage();
  EXPECT_EQ(Shown(late), "Late second");
  selector->SetLanguage(-1);
  EXPECT_EQ(selector->captions.size(), 1u);
}

TEST_F(LanguageTest, TheCodeDecidesTheAlternateLanguageAndTheCaptionEntries) {
  Ref<LanguageSelector> selector = AddSelector();
  // The order within an entry is key, second text, first text: "Key" gives "llave" in the second
  // language and "key" in the first. The repeated "door" shows that the earlier entry wins.
  selector->captionEntries = {{"door", "puerta", "door"}, {"Key", "llave", "key"}, {"door", "otra", "other"}};
  // Whatever differs from the first code counts as the alternate language, the unknown "fr"
  // included.
  const std::vector<std::pair<std::string, bool>> codes = {{"", true}, {kFirst, false}, {kSecond, true}, {"fr", true}};
  for (auto& [code, alternate] : codes) {
    SCOPED_TRACE("code '" + code + "'");
    selector->languageCode = code;
    EXPECT_EQ(selector->IsAlternateLanguage(), alternate);
    auto door = selector->FindEntry("door");
    ASSERT_TRUE(door.has_value());
    EXPECT_EQ(door->GetText(), alternate ? "puerta" : "door");  // the first of two with the key
  }
  EXPECT_FALSE(selector->FindEntry("key").has_value());  // ordinal: letter case counts
  EXPECT_FALSE(selector->FindEntry("").has_value());
  EXPECT_EQ(selector->FindEntry("Key")->firstText, "key");
}

TEST_F(LanguageTest, TheFirstSelectorLivesOnAndTheNextScenesCaptionsFollowIt) {
  const std::string root = dir / "assets";
  fs::create_directories(root + "/scenes");
  for (const char* scene : {"One", "Two"}) {
    // Both scenes carry a selector of their own, so loading the second brings in a copy. The scene
    // name is spliced into the caption's name, giving "CaptionOne" and "CaptionTwo", which tells
    // later whose caption is in the list.
    test::WriteBytes(root + "/scenes/" + scene + ".json",
                     std::string(R"({ "objects": [
  { "id": 1, "name": "Language", "components": [ { "id": 2, "type": "LanguageSelector" } ] },
  { "id": 3, "name": "Caption)") + scene + R"(",
    "components": [ { "id": 4, "type": "Text", "fields": { "text": "scene" } },
                    { "id": 5, "type": "LocalizedCaption",
                      "fields": { "firstText": "hello", "secondText": "hola" } } ] } ] })");
  }
  Resources::SetRoot(root);
  SaveFileStore::SaveString(LanguageSelector::kLanguageKey, kSecond);
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("One", &error)) << error;
  world->Step();
  // This reference is kept across the scene change to prove that the same selector is still the
  // instance afterwards.
  Ref<LanguageSelector> first = LanguageSelector::instance;
  EXPECT_EQ(first->languageCode, kSecond);

  SceneManager::LoadScene("Two");
  world->Step();  // loads at the end of the frame
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Two");
  ASSERT_EQ(first->captions.size(), 1u);  // searched again when the scene came in
  EXPECT_EQ(first->captions[0]->gameObject()->name(), "CaptionTwo");
  // The search at scene load merely lists the caption. Its text changes when it starts in the next
  // step.
  EXPECT_EQ(first->captions[0]->text->text(), "scene");

  // The copy starts before it goes; choosing would read this and store the first code.
  SaveFileStore::SaveString(LanguageSelector::kLanguageKey, "fr");
  world->Step();
  EXPECT_EQ(Stored(), "fr");
  EXPECT_TRUE(LanguageSelector::instance == first);
  EXPECT_EQ(first->captions[0]->text->text(), "hola");  // applied itself at its start
  world->Step();
  EXPECT_EQ(FindObjectsOfType<LanguageSelector>(false).size(), 1u);
  EXPECT_EQ(first->languageCode, kSecond);
}

TEST_F(LanguageTest, AChoiceThatCannotBeStoredIsLoggedAndStillShown) {
  // A directory cannot be opened for writing whatever rights the test runs with, so storing fails
  // dependably both at the start and at the later choice.
  fs::create_directories(LanguageFile());  // a folder where the file belongs
  Ref<LanguageSelector> selector = AddSelector();
  Ref<LocalizedCaption> a = AddCaption("A");
  world->Step();
  EXPECT_EQ(Shown(a), "A first");
  selector->SetSecondLanguage();
  EXPECT_EQ(selector->languageCode, kSecond);
  EXPECT_EQ(Shown(a), "A second");
  EXPECT_TRUE(Log::Contains(LogType::Error, "could not be stored"));
  EXPECT_TRUE(fs::is_directory(LanguageFile()));
}

TEST_F(LanguageTest, TheSmallTextsNeedTheSelectorAndFailOnlyTheirOwnCallback) {
  Ref<LocalizedCaption> a = AddCaption("A");
  Ref<GameObject> sw = GameObject::Create("Switch");
  // With a child in place, the absent selector is the one thing the switch lacks.
  GameObject::Create("Child")->transform()->SetParent(sw->transform());
  sw->AddComponent<LanguageChildSwitch>();
  // A single step is enough, and the count of 2 below depends on it, since the switch updates in
  // every frame.
  world->Step();
  EXPECT_EQ(Shown(a), "scene");
  int failures = 0;
  for (auto& r : Log::records())
    failures += r.type == LogType::Error && r.text.find("NullReferenceException") != std::string::npos;
  EXPECT_EQ(failures, 2);  // the caption's start and the switch's update
}

TEST_F(LanguageTest, TheDeathCounterWarnsOnlyAtExactlyFiveCatches) {
  Ref<LanguageSelector> selector = AddSelector();
  Ref<RoundRandomizer> counter = GameObject::Create("Round")->AddComponent<RoundRandomizer>();
  Ref<GameObject> hud = GameObject::Create("Deaths");
  Ref<Text> text = hud->AddComponent<Text>();
  hud->AddComponent<DeathCounterText>();
  world->Step();
  // The counts 4, 5 and 6 straddle the one value that earns a suffix, so a comparison by "at
  // least" or "at most" would fail a row.
  struct Case {
    int catches;
    const char* code;
    const char* suffix;
  };
  const std::vector<Case> cases = {
      {0, kFirst, ""},
      {4, kFirst, ""},
      {5, kFirst, DeathCounterText::kFirstSuffix},
      {6, kFirst, ""},
      {4, kSecond, ""},
      {5, kSecond, DeathCounterText::kSecondSuffix},
      {6, kSecond, ""},
      {5, "", DeathCounterText::kSecondSuffix},  // anything but the first code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.catches) + " catches, code '" + c.code + "'");
    counter->catchCount = c.catches;
    selector->languageCode = c.code;
    // Half-transparent red is put back before each step, so finding opaque white afterwards proves
    // that the update rewrites the colour every time.
    text->set_color(Color(1, 0, 0, 0.5f));
    world->Step();
    // The expected line is built from the counter's own text, which leaves the suffix as the sole
    // thing this table decides.
    EXPECT_EQ(text->text(), counter->GetCatchText() + c.suffix);
    EXPECT_EQ(text->color(), Color(1, 1, 1, 1));
  }
}

TEST_F(LanguageTest, AChildSwitchShowsItsChildOnlyInItsLanguage) {
  Ref<LanguageSelector> selector = AddSelector();
  std::vector<std::pair<Ref<LanguageChildSwitch>, Ref<GameObject>>> switches;
  for (int index : {0, 1}) {
    Ref<GameObject> parent = GameObject::Create("Switch" + std::to_string(index));
    Ref<GameObject> child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    // A second child is attached after the first to show that the switch picks the first one and
    // leaves its siblings out.
    GameObject::Create("Second")->transform()->SetParent(parent->transform());
    Ref<LanguageChildSwitch> sw = parent->AddComponent<LanguageChildSwitch>();
    sw->languageIndex = index;
    switches.emplace_back(sw, child);
  }
  // Returning to the first code checks that a hidden child can be shown again, so the switch must
  // keep hold of it while it is inactive.
  for (const char* code : {kFirst, kSecond, kFirst}) {
    SCOPED_TRACE(code);
    if (std::string(code) == kFirst) {
      selector->SetFirstLanguage();
    } else {
      selector->SetSecondLanguage();
    }
    world->Step();
    // The index to show is 0 for the first language and 1 for the second. Under the second code,
    // Switch1's child is active and Switch0's is hidden.
    const int alt = std::string(code) == kSecond ? 1 : 0;
    for (auto& [sw, child] : switches) {
      EXPECT_EQ(sw->child, child);
      EXPECT_EQ(child->activeSelf(), sw->languageIndex == alt) << sw->gameObject()->name();
    }
  }
}

// The main menu as the game ships it.
class MenuLanguageTest : public LanguageTest {
 protected:
  // Must be called again after a restart, because menu and label refer to objects of the run that
  // loaded them. The step lets the starts fill in the texts before a test reads them. A failed
  // ASSERT ends this helper, not the test that called it.
  void LoadMenu() {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu", &error)) << error;
    world->Step();
    menu = FindObjectOfType<MainMenu>(false);
    label = FindObjectOfType<ModeCountLabel>(false);
    ASSERT_TRUE(menu && label);
  }
  // Sends a simulated pointer click, so the button's wiring in the scene file is tested along with
  // the selector.
  void Click(const std::string& path) {
    Ref<GameObject> go = GameObject::Find(path);
    ASSERT_TRUE(go) << path;
    PointerEventData data;
    SimulateClick(*go, data);
  }
  std::string Placeholder() { return GameObject::Find("Canvas/NameEntry/Input/Placeholder")->GetComponent<Text>()->text(); }

  Ref<MainMenu> menu;
  Ref<ModeCountLabel> label;
};

TEST_F(MenuLanguageTest, TheLanguageButtonsSwitchTheMenusTextsAndTheChoiceSurvivesARestart) {
  LoadMenu();
  EXPECT_EQ(Placeholder(), "Enter a name...");
  EXPECT_EQ(label->text->text(), "5 tasks");
  Click("Canvas/SecondLanguageButton");
  EXPECT_EQ(Placeholder(), "Escribe un nombre...");
  EXPECT_EQ(label->text->text(), "5 tareas");
  EXPECT_EQ(Stored(), kSecond);

  // The objects of the first run are gone from here on, so the second language can come only from
  // the stored record.
  Restart();
  LoadMenu();
  EXPECT_EQ(Placeholder(), "Escribe un nombre...");
  // A caption that was hidden at the search applies itself when first shown.
  menu->loadingPanel->SetActive(true);
  world->Step();
  EXPECT_EQ(GameObject::Find("Canvas/LoadingPanel/Text")->GetComponent<Text>()->text(), "Cargando...");
  Click("Canvas/FirstLanguageButton");
  EXPECT_EQ(Stored(), kFirst);
  EXPECT_EQ(Placeholder(), "Enter a name...");
}

TEST_F(MenuLanguageTest, TheCountLineShowsTheModesTaskCountInTheChosenLanguage) {
  LoadMenu();
  struct Case {
    int mode;
    bool option;
    const char* code;
    std::string shown;
  };
  // The option adds a task in mode 2, from 5 to 6. The "fr" row shows the first language's
  // wording, although the selector itself counts an unknown code as alternate; the label's rule
  // differs from that of the captions.
  const std::vector<Case> cases = {
      {2, false, kFirst, "5 tasks"}, {2, true, kFirst, "6 tasks"},   {3, false, kSecond, "3 tareas"},
      {4, true, kSecond, "3 tareas"}, {0, false, kFirst, "6 tasks"}, {1, false, "fr", "6 tasks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    LanguageSelector::instance->languageCode = c.code;
    // Setting the mode without its event keeps mode zero from forcing the option on, so the row of
    // mode 0 with the option off is counted as written.
    menu->modeDropdown->SetValueWithoutNotify(c.mode);
    menu->optionToggle->set_isOn(c.option);
    label->RefreshOnly();
    EXPECT_EQ(label->text->text(), c.shown);
    EXPECT_EQ(label->text->fontSize(), ModeCountLabel::kFontSize);
  }
}

TEST_F(MenuLanguageTest, ModeZeroLocksTheOptionOnAndOtherModesFreeIt) {
  LoadMenu();
  Toggle& option = *menu->optionToggle;
  // Starts from off, so that finding it on afterwards is the work of mode zero.
  option.set_isOn(false);
  menu->modeDropdown->set_value(0);  // the dropdown's event reaches the label
  EXPECT_TRUE(option.isOn());
  EXPECT_FALSE(option.interactable());
  EXPECT_EQ(label->text->text(), "6 tasks");

  // Leaving mode zero unlocks the option but does not switch it back off, so mode 3 shows its 3
  // tasks plus 1 for the option.
  menu->modeDropdown->set_value(3);
  EXPECT_TRUE(option.interactable());
  EXPECT_TRUE(option.isOn());
  EXPECT_EQ(label->text->text(), "4 tasks");

  // The flag is set by hand to show that the undo obeys it alone: with false the option stays on,
  // with true it goes off.
  label->forcedOn = false;
  label->UndoForcedOption();
  EXPECT_TRUE(option.isOn());
  label->forcedOn = true;
  label->UndoForcedOption();
  EXPECT_FALSE(option.isOn());
}

TEST_F(MenuLanguageTest, ModeZeroUndoesOnlyTheOptionItSwitchedOnItself) {
  LoadMenu();
  Toggle& option = *menu->optionToggle;
  for (bool onBefore : {false, true}) {
    SCOPED_TRACE(onBefore ? "the option was on" : "the option was off");
    // Moves away from mode zero first, so that the later set_value(0) is a real change on the
    // second pass too, where the dropdown still stands at 0.
    menu->modeDropdown->set_value(2);
    option.set_isOn(onBefore);
    menu->modeDropdown->set_value(0);
    EXPECT_TRUE(option.isOn());
    // The flag remembers whether mode zero did the switching. Off before gives true and the undo
    // turns the option off; on before gives false and the undo leaves it on. The second pass also
    // shows that the first pass's true does not carry over.
    EXPECT_EQ(label->forcedOn, !onBefore);
    label->UndoForcedOption();
    EXPECT_EQ(option.isOn(), onBefore);
  }
}

}  // namespace
