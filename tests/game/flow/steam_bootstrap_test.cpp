#include "game/flow/steam_bootstrap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "engine/platform/steam_client.h"
#include "game/flow/steam_achievements.h"
#include "support/restartable_run.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace steam_test {

// Unlocks an achievement each frame, then goes on with its own work, as an item's
// throw does.
class UnlockingProbe : public MonoBehaviour {
  ENGINE_OBJECT(UnlockingProbe, MonoBehaviour)

 public:
  std::string id = "ACH_PROBE";
  int after = 0;
  void Update() override {
    SteamAchievements::Unlock(id);
    // Reached only if Unlock returns, so a throwing call would leave this count behind the number
    // of frames.
    ++after;
  }
};
ENGINE_REGISTER(UnlockingProbe)

}  // namespace steam_test

using steam_test::UnlockingProbe;

namespace {

// A run of the game over one persistent data folder, with the game's own data; a new
// run over the same folder is a restart.
class SteamTest : public testing_support::RestartableRun {
 protected:
  void OnRestart() override { Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data"); }
  static Ref<SteamBootstrap> AddBootstrap() {
    return GameObject::Create("Steam")->AddComponent<SteamBootstrap>();
  }
  static int Count(LogType type) {
    int n = 0;
    // The comparison adds 1 for a matching record and 0 for another.
    for (auto& r : Log::records()) n += r.type == type;
    return n;
  }
  static std::vector<std::string> Lines(LogType type) {
    std::vector<std::string> out;
    for (auto& r : Log::records())
      if (r.type == type) out.push_back(r.text);
    return out;
  }

};

TEST_F(SteamTest, AWorkingClientIsPumpedOncePerFrameAndItsUnlocksSurviveARestart) {
  AddBootstrap();
  world->Step();
  ASSERT_TRUE(SteamClient::IsValid());
  EXPECT_EQ(SteamClient::AppId(), SteamSettings::AppId());  // the project's setting
  EXPECT_TRUE(SteamClientStandIn::asyncCallbacks());
  EXPECT_TRUE(Log::Contains(LogType::Info, "Steam user: Player"));
  // With the first step this makes ten frames, and so ten pumps.
  world->Step(9);
  EXPECT_EQ(SteamClientStandIn::runCallbacksCalls(), 10);

  // Drops the startup lines, since the comparison below is against the whole list of info lines.
  Log::Clear();
  SteamAchievements::LogState("ACH_ESCAPE");
  SteamAchievements::Unlock("ACH_ESCAPE");
  SteamAchievements::LogState("ACH_ESCAPE");
  EXPECT_EQ(Lines(LogType::Info),
            (std::vector<std::string>{"Steam achievement ACH_ESCAPE: False", "Steam achievement ACH_ESCAPE unlocked",
                                      "Steam achievement ACH_ESCAPE: True"}));
  EXPECT_TRUE(Achievement("ACH_ESCAPE").State());

  world->Quit();
  EXPECT_FALSE(SteamClient::IsValid());
  EXPECT_EQ(SteamClientStandIn::shutdownCalls(), 1);

  // The unlock was made in the run before this one, so a True below can come only from stored
  // state. ACH_OTHER was not unlocked and shows that the answer depends on the id.
  Restart();
  AddBootstrap();
  world->Step();
  Log::Clear();
  SteamAchievements::LogState("ACH_ESCAPE");
  SteamAchievements::LogState("ACH_OTHER");
  EXPECT_EQ(Lines(LogType::Info),
            (std::vector<std::string>{"Steam achievement ACH_ESCAPE: True", "Steam achievement ACH_OTHER: False"}));
}

TEST_F(SteamTest, AClientThatCannotStartIsLoggedAndTheGameGoesOnWithoutIt) {
  struct Case {
    const char* name;
    std::function<void(const std::string& root)> arrange;
    std::string logged;
  };
  // The two ways to fail: the client refuses to start, or the resource root points at a folder
  // under the run's own directory with no settings in it. The last field is text that the log line
  // must contain, so the cause can be told from the log.
  const std::vector<Case> cases = {
      {"store client not running", [](const std::string&) { SteamClientStandIn::SetInitFailure("Steam is not running"); },
       "Steam is not running"},
      {"no store settings", [](const std::string& root) { Resources::SetRoot(root); }, "store.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Arranged after Restart and before the bootstrap exists, so the failure is in place when the
    // client is first started.
    c.arrange(dir / "empty-assets");
    AddBootstrap();
    Ref<UnlockingProbe> probe = GameObject::Create("Probe")->AddComponent<UnlockingProbe>();
    world->Step(30);
    EXPECT_FALSE(SteamClient::IsValid());
    EXPECT_EQ(probe->after, 30);  // every frame went on past its unlock
    const auto info = Lines(LogType::Info);
    // One line over 30 frames: the failed start is not logged again each frame.
    ASSERT_EQ(info.size(), 1u);
    EXPECT_NE(info[0].find("Steam client not started"), std::string::npos) << info[0];
    EXPECT_NE(info[0].find(c.logged), std::string::npos) << info[0];
    EXPECT_EQ(Count(LogType::Error), 0);
    EXPECT_EQ(Count(LogType::Warning), 30);  // one per call
    // No pump may reach a client that did not start.
    EXPECT_EQ(SteamClientStandIn::runCallbacksCalls(), 0);
  }
}

TEST_F(SteamTest, WithoutAClientEveryAchievementCallWarnsOnceAndChangesNothing) {
  SteamClientStandIn::SetInitFailure("Steam is not running");
  Ref<SteamBootstrap> bootstrap = AddBootstrap();
  world->Step();
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"Unlock", [] { SteamAchievements::Unlock("ACH_ESCAPE"); }},
      {"LogState", [] { SteamAchievements::LogState("ACH_ESCAPE"); }},
      {"LogUserName", [&] { bootstrap->LogUserName(); }},
      {"Shutdown", [&] { bootstrap->Shutdown(); }},
  };
  for (auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    // Cleared for each call, so the counts below belong to that call alone and not to the failed
    // start.
    Log::Clear();
    EXPECT_NO_THROW(call());
    // Shutdown with no client running is silent, while the other three calls warn once each.
    const int expectedWarnings = std::string(name) == "Shutdown" ? 0 : 1;
    EXPECT_EQ(Count(LogType::Warning), expectedWarnings);
    EXPECT_EQ(Count(LogType::Info) + Count(LogType::Error), 0);
  }
  // The failed unlock must leave nothing on disk that a later run could take for progress.
  EXPECT_TRUE(fs::is_empty(dir.str()));

  // Once the client does run, the achievement is still locked.
  SteamClientStandIn::SetInitFailure("");
  // Started directly and not through the bootstrap, to read the state that the earlier Unlock must
  // not have changed.
  SteamClient::Init(SteamSettings::AppId());
  EXPECT_FALSE(Achievement("ACH_ESCAPE").State());
}

TEST_F(SteamTest, TheFirstBootstrapKeepsTheClientThroughSceneLoadsAndLaterCopiesGo) {
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu", &error)) << error;
  world->Step();
  // Held across the loads below, to compare by identity with the instance after each one.
  Ref<SteamBootstrap> first = SteamBootstrap::instance;
  ASSERT_TRUE(first && SteamClient::IsValid());

  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    SceneManager::LoadScene("MainMenu");
    // Measured as a difference because the counter runs on over the loads. A second live bootstrap
    // pumping as well would give more than 5 for the 5 frames.
    const int before = SteamClientStandIn::runCallbacksCalls();
    world->Step(5);
    EXPECT_EQ(SteamClientStandIn::runCallbacksCalls() - before, 5);
    EXPECT_TRUE(SteamBootstrap::instance == first);
    EXPECT_EQ(FindObjectsOfType<SteamBootstrap>(false).size(), 1u);
    EXPECT_TRUE(SteamClient::IsValid());
  }
  // Three loads of the menu in total, yet one start and no shutdown, so a discarded copy must not
  // close the client that the first one opened.
  EXPECT_EQ(SteamClientStandIn::initCalls(), 1);
  EXPECT_EQ(SteamClientStandIn::shutdownCalls(), 0);

  // The end of the game closes it, once.
  world.reset();
  EXPECT_FALSE(SteamClient::IsValid());
  EXPECT_EQ(SteamClientStandIn::shutdownCalls(), 1);
}

}  // namespace
