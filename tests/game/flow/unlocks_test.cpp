/*
 * Covers the points economy: finishing a mode adds to a saved total and unlocks an achievement,
 * the menu's shop spends that total, and owned unlocks turn on switches that carry over into a
 * level. State passes between the parts through saved preferences under shared keys, so tests
 * write preferences before the objects that read them start. After an action they drop the
 * in-memory copy and read again, to prove that the value was saved. Steam achievements sit beside
 * this, and their failure must not cost the player points.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/io/player_prefs.h"
#include "engine/platform/steam_client.h"
#include "engine/ui/event_system.h"
#include "game/flow/game_context.h"
#include "game/flow/score_counter_store.h"
#include "game/flow/unlock_keys.h"
#include "game/flow/unlock_progress.h"
#include "game/flow/unlock_shop_menu.h"
#include "game/flow/unlock_switches.h"
#include "game/flow/unlocks_page.h"
#include "support/game_data.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kTwoToFive = "ACH_MODES_2_TO_5";
constexpr const char* kOne = "ACH_MODE_1";
constexpr const char* kZero = "ACH_MODE_0";

int SavedPoints() {
  PlayerPrefs::Reset();  // what is on disk, not what is in memory
  return PlayerPrefs::GetInt(kPointsKey);
}

std::vector<std::string> Lines(LogType type) {
  std::vector<std::string> out;
  for (auto& r : Log::records())
    if (r.type == type) out.push_back(r.text);
  return out;
}

// Builds what a level needs to record a completion. The mode and the achievement ids are set
// before the caller's first step, so they are in place when the objects start.
Ref<UnlockProgress> LevelProgress(int mode) {
  Ref<GameContext> context = GameObject::Create("GameContext")->AddComponent<GameContext>();
  context->mode = mode;
  Ref<UnlockProgress> progress = GameObject::Create("UnlockProgress")->AddComponent<UnlockProgress>();
  progress->achievementModesTwoToFive = kTwoToFive;
  progress->achievementModeOne = kOne;
  progress->achievementModeZero = kZero;
  return progress;
}

TEST(ModeCompletion, AddsTheModesRewardToTheSavedTotalAndUnlocksItsAchievement) {
  struct Case {
    const char* name;
    int mode;
    int saved;
    bool client;
    int total;
    const char* achievement;  // null: none
  };
  // The totals follow from the reward of each mode: 1500 for mode 0, 750 for 1, 450 for 2, 120 for
  // 3 and 30 for 5. In the wrapping case INT_MAX - 100 + 450 passes the limit by 350, and since
  // INT_MAX + 1 wraps to INT_MIN the result is INT_MIN + 349.
  const std::vector<Case> cases = {
      {"mode 3 from 100", 3, 100, true, 220, kTwoToFive},
      {"mode 0", 0, 0, true, 1500, kZero},
      {"mode 1", 1, 5, true, 755, kOne},
      {"mode 5", 5, 0, true, 30, kTwoToFive},
      {"store client down", 3, 100, false, 220, nullptr},
      {"a hand-edited total near the limit wraps", 2, INT_MAX - 100, true, INT_MIN + 349, kTwoToFive},
      {"a mode without a tag earns nothing", 7, 100, true, 100, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    testing_support::GameData data;
    PlayerPrefs::SetInt(kPointsKey, c.saved);
    // Written before the progress object exists, because it takes its starting total from the
    // saved value.
    PlayerPrefs::Save();
    if (c.client) SteamClient::Init(480);
    Ref<UnlockProgress> progress = LevelProgress(c.mode);
    world.Step();
    EXPECT_EQ(progress->GetTotal(), c.saved);
    EXPECT_EQ(UnlockProgress::instance.get(), progress.get());
    // Leaves just the lines of the completion itself for the checks by position below.
    Log::Clear();

    progress->RecordModeCompletion();
    EXPECT_EQ(progress->total, c.total);
    EXPECT_EQ(SavedPoints(), c.total);
    if (c.client) {
      const std::vector<std::string> info = Lines(LogType::Info);
      // Three state lines come first, in a fixed order, and a fourth follows when something was
      // unlocked. Mode 7 unlocks nothing and so has no fourth line.
      ASSERT_GE(info.size(), 3u);
      EXPECT_EQ(info[0], std::string("Steam achievement ") + kTwoToFive + ": False");
      EXPECT_EQ(info[1], std::string("Steam achievement ") + kOne + ": False");
      EXPECT_EQ(info[2], std::string("Steam achievement ") + kZero + ": False");
      if (c.achievement) {
        ASSERT_EQ(info.size(), 4u);
        EXPECT_EQ(info[3], std::string("Steam achievement ") + c.achievement + " unlocked");
      }
      // Checks the other ids as well, so that an unlock of the wrong achievement fails.
      for (const char* id : {kTwoToFive, kOne, kZero})
        EXPECT_EQ(Achievement(id).State(), c.achievement && std::string(id) == c.achievement) << id;
    } else {
      EXPECT_EQ(Lines(LogType::Warning).size(), 4u);  // three states and the unlock
    }
  }
}

TEST(ModeCompletion, AnAchievementThatCannotBeStoredStillSavesThePoints) {
  World world;
  testing_support::GameData data;
  const std::filesystem::path states = SteamClientStandIn::StatePath(480);
  // A file cannot be written where a folder has the same name, so storing the state fails. It is
  // made before Init so that the client meets it from the start.
  std::filesystem::create_directories(states);  // a folder where the states file goes
  SteamClient::Init(480);
  Ref<UnlockProgress> progress = LevelProgress(3);
  world.Step();
  Log::Clear();
  progress->RecordModeCompletion();
  EXPECT_EQ(SavedPoints(), 120);
  // Either a warning or an error will do; the check fails only when both lists are empty.
  EXPECT_FALSE(Lines(LogType::Warning).empty() && Lines(LogType::Error).empty());
}

// The menu scene of the game's data over a fresh saved-preferences folder, with what
// the test saved before it loads.
class ShopScene {
 public:
  // The callback runs in the constructor body, when world and data already exist, and before the
  // load, so the scene's objects start from the values it saved. The step after the load lets them
  // run a frame before they are looked up.
  explicit ShopScene(const std::function<void()>& before = {}) {
    if (before) before();
    std::string error;
    EXPECT_TRUE(SceneManager::LoadSceneNow("MainMenu", &error)) << error;
    world.Step();
    shop = FindObjectOfType<UnlockShopMenu>();
    page = FindObjectOfType<UnlocksPage>();
    store = FindObjectOfType<ScoreCounterStore>();
  }
  World world;
  testing_support::GameData data;
  Ref<UnlockShopMenu> shop;
  Ref<UnlocksPage> page;
  Ref<ScoreCounterStore> store;
};

void Save(const char* key, int value) {
  PlayerPrefs::SetInt(key, value);
  PlayerPrefs::Save();
}

TEST(UnlockShop, ABuySpendsThePriceOnlyWhenThereAreEnoughPoints) {
  struct Case {
    const char* name;
    int points;
    bool owned;
    int left;
    bool bought;
  };
  // The first unlock costs 220. Owning it does not stop a second purchase: 500 - 220 leaves 280.
  const std::vector<Case> cases = {
      {"exactly the price", 220, false, 0, true},
      {"one short", 219, false, 219, false},
      {"an owned unlock is charged again", 500, true, 280, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopScene s([&] {
      Save(kPointsKey, c.points);
      if (c.owned) Save(kOwnedKeys[0], 1);
    });
    EXPECT_EQ(s.store->label->text(), std::to_string(c.points));
    s.shop->BuyUnlockOne();
    // The shown total changes within the call, while the label text is checked after the next
    // frame.
    EXPECT_EQ(s.store->shownTotal, c.left);
    EXPECT_EQ(s.shop->notEnoughPointsPanel->activeSelf(), !c.bought);
    EXPECT_EQ(s.page->ownedOne, c.bought || c.owned);
    s.world.Step();
    EXPECT_EQ(s.store->label->text(), std::to_string(c.left));
    // Drops the values in memory, so the two reads below see what the purchase wrote to disk.
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt(kPointsKey), c.left);
    EXPECT_EQ(PlayerPrefs::GetInt(kOwnedKeys[0]), c.bought || c.owned ? 1 : 0);
  }
}

TEST(UnlockShop, OwnedFlagsReadOnlyTheValueOneAndTheResetClearsTwoOfThem) {
  ShopScene s([] {
    Save(kOwnedKeys[0], 1);
    Save(kOwnedKeys[1], 1);
    Save(kOwnedKeys[2], 2);                       // not 1: not owned
    PlayerPrefs::SetString(kOwnedKeys[3], "1");   // another type: absent
    PlayerPrefs::SetString(kPointsKey, "9999");
    Save(kOwnedKeys[5], 1);
  });
  UnlocksPage& p = *s.page;
  EXPECT_TRUE(p.ownedOne && p.ownedTwo && p.ownedSix);
  EXPECT_FALSE(p.ownedThree || p.ownedFour || p.ownedFive);
  // The points were saved as a string, so the integer read finds nothing and the total starts at
  // 0.
  EXPECT_EQ(s.store->total, 0);

  // The flag is a request: the next frame carries it out and clears it. Unlocks one and two lose
  // their owned state and six keeps it, both in memory and on disk.
  p.resetRequested = true;
  s.world.Step();
  EXPECT_FALSE(p.resetRequested || p.ownedOne || p.ownedTwo);
  EXPECT_TRUE(p.ownedSix);
  PlayerPrefs::Reset();
  EXPECT_EQ(PlayerPrefs::GetInt(kOwnedKeys[0]), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(kOwnedKeys[5]), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(kOwnedKeys[3]), 0);  // every key is written back as an int
}

TEST(UnlockShop, AnOwnedUnlocksToggleDrivesItsSwitchAndTheSwitchesReachTheLevel) {
  ShopScene s([] { Save(kOwnedKeys[1], 1); });
  UnlockShopMenu& shop = *s.shop;
  UnlockSwitches& switches = *UnlockSwitches::instance;
  switches.switchTwo = true;  // unlock 3, not owned: left alone
  // Numbers differ between toggles and switches: unlock 2 drives switchZero and unlock 3 drives
  // switchTwo.
  shop.toggleTwo->set_isOn(true);
  // Opposite to the switch set above, so a toggle that acted for an unowned unlock would turn
  // switchTwo off and be noticed.
  shop.toggleThree->set_isOn(false);
  s.world.Step();
  EXPECT_TRUE(switches.switchZero);
  EXPECT_TRUE(switches.switchTwo);
  // An owned unlock shows its marker in place of the buy button.
  EXPECT_TRUE(shop.ownedMarkerTwo->activeSelf());
  EXPECT_FALSE(shop.buyButtonTwo->activeSelf());
  EXPECT_TRUE(shop.buyButtonThree->activeSelf());

  SceneManager::LoadScene("Level1");
  s.world.Step(2);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Level1");
  // Compared by address: the object from the menu must be the one that survives, since it holds
  // the player's choices.
  EXPECT_EQ(UnlockSwitches::instance.get(), &switches);
  EXPECT_EQ(FindObjectsOfType<UnlockSwitches>().size(), 1u);  // the level's copy is gone
  EXPECT_TRUE(UnlockSwitches::instance->switchZero);
  ASSERT_TRUE(UnlockProgress::instance);
  EXPECT_EQ(UnlockProgress::instance->modeTag, kModeTags[2]);
}

}  // namespace
