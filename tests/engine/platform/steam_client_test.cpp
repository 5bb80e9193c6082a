/*
 * Exercises the Steam client over a real folder on disk: starting and stopping it, unlocking
 * achievements, pumping callbacks and reading the application id from project settings. Each test
 * plays one or more runs of the game, where Restart replaces the World and keeps the folder, so
 * whatever a later run sees must have come from the file. Init has to come before any achievement
 * or name call. Achievement changes live in memory and are written as a whole set through a
 * temporary file, while the hooks and the log start over with each new World.
 */
#include "engine/platform/steam_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/field_codec.h"
#include "engine/data/resources.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Selects the states file that StateFile names; kApp + 1 serves as a second application with
// separate states.
constexpr uint32_t kApp = 480;

// A run of the game: a world over one persistent data folder. A new run over the same
// folder is a restart.
class SteamClientTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }
  void TearDown() override {
    // The world goes first, while the configured data path is still in force.
    world.reset();
    Application::Reset();
  }
  void Restart() {
    // Ends the old run before the new one is built. The assignment below alone would construct the
    // second World while the first was still alive.
    world.reset();
    world = std::make_unique<World>();
    ApplicationConfig c;
    c.persistentDataPath = dir.str();
    Application::Configure(c);
  }
  // Asks for the path on each call because it depends on the data folder that Restart configures.
  std::string StateFile() const { return SteamClientStandIn::StatePath(kApp); }
  static int Count(LogType type) {
    int n = 0;
    for (auto& r : Log::records()) n += r.type == type;
    return n;
  }

  // Declared before the world so that it is destroyed after it, which keeps the folder in place
  // for as long as a world might use it.
  test::TempDir dir;
  std::unique_ptr<World> world;
};

// Calls that need the client throw, while the pump and the shutdown are quiet and are not even
// counted.
TEST_F(SteamClientTest, WithoutARunningClientTheCallsThatNeedOneThrowAndThePumpDoesNothing) {
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"Name", [] { SteamClient::Name(); }},
      {"State", [] { Achievement("ACH_A").State(); }},
      {"Trigger", [] { Achievement("ACH_A").Trigger(); }},
      {"Clear", [] { Achievement("ACH_A").Clear(); }},
  };
  for (auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    EXPECT_THROW(call(), InvalidOperationException);
  }
  bool delivered = false;
  // Posted with no client running, so the pump must leave it undelivered.
  SteamClientStandIn::Post([&] { delivered = true; });
  SteamClient::RunCallbacks();
  SteamClient::Shutdown();
  EXPECT_FALSE(delivered);
  EXPECT_EQ(SteamClientStandIn::runCallbacksCalls(), 0);
  EXPECT_EQ(SteamClientStandIn::shutdownCalls(), 0);
  EXPECT_FALSE(SteamClient::IsValid());
  EXPECT_EQ(SteamClient::AppId(), 0u);
  EXPECT_FALSE(fs::exists(StateFile()));
}

// Each case arranges one obstacle and expects a particular exception type and text. Init must
// leave validity as it found it: down in the first two cases, still up when the client was already
// running.
TEST_F(SteamClientTest, AStartThatCannotBeMadeThrowsAndLeavesTheClientDown) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    uint32_t appId;
    std::string message;  // part of the exception's text
    bool steamException;
  };
  const std::vector<Case> cases = {
      {"told to fail", [] { SteamClientStandIn::SetInitFailure("Steam is not running"); }, kApp,
       "Steam is not running", true},
      {"application id 0", [] {}, 0, "application id is 0", true},
      {"already running", [] { SteamClient::Init(kApp); }, kApp, "already initialised", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears both the failure set by the first case and the client started by the last.
    Restart();
    c.arrange();
    // Taken after the arrangement, since the last case has already started the client by then.
    const bool wasValid = SteamClient::IsValid();
    try {
      SteamClient::Init(c.appId);
      ADD_FAILURE() << "no exception";
    } catch (const SteamException& e) {
      EXPECT_TRUE(c.steamException);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    } catch (const InvalidOperationException& e) {
      EXPECT_FALSE(c.steamException);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(SteamClient::IsValid(), wasValid);
  }
  // The hooks start over with the next run: the client starts again.
  Restart();
  // The second argument turns asynchronous callbacks off; leaving it out turns them on, as the
  // pump test shows.
  SteamClient::Init(kApp, false);
  EXPECT_TRUE(SteamClient::IsValid());
  EXPECT_EQ(SteamClient::AppId(), kApp);
  EXPECT_FALSE(SteamClientStandIn::asyncCallbacks());
  EXPECT_EQ(SteamClient::Name(), "Player");
  SteamClientStandIn::SetPersonaName("Robin");
  EXPECT_EQ(SteamClient::Name(), "Robin");
}

TEST_F(SteamClientTest, AnUnlockIsStoredAtOnceAndSurvivesARestart) {
  SteamClient::Init(kApp);
  EXPECT_FALSE(Achievement("ACH_A").State());
  EXPECT_TRUE(Achievement("ACH_A").Trigger());
  EXPECT_TRUE(Achievement("ACH_A").State());
  EXPECT_FALSE(Achievement("ACH_B").State());
  EXPECT_TRUE(fs::exists(StateFile()));
  // The temporary file must be gone once the store has succeeded.
  EXPECT_FALSE(fs::exists(StateFile() + ".tmp"));
  // The exact bytes are fixed, so a change in layout or indentation fails here as well.
  EXPECT_EQ(test::ReadBytes(StateFile()), "{\n  \"achievements\": {\n    \"ACH_A\": true\n  }\n}\n");
  EXPECT_TRUE(Achievement("ACH_A").Trigger());  // again: still unlocked, nothing lost
  // An empty achievement name is refused with false rather than an exception.
  EXPECT_FALSE(Achievement("").Trigger());

  // Not shut down: the unlock was already on disk.
  Restart();
  SteamClient::Init(kApp);
  EXPECT_TRUE(Achievement("ACH_A").State());
  EXPECT_FALSE(Achievement("ACH_B").State());

  // Another application keeps its own states.
  Restart();
  SteamClient::Init(kApp + 1);
  EXPECT_FALSE(Achievement("ACH_A").State());
}

// Trigger(false) changes the state in memory and leaves the disk alone until something else stores
// it.
TEST_F(SteamClientTest, AnUnappliedUnlockIsStoredWithTheNextChangeOrTheShutdown) {
  SteamClient::Init(kApp);
  EXPECT_TRUE(Achievement("ACH_A").Trigger(false));
  EXPECT_TRUE(Achievement("ACH_A").State());
  EXPECT_FALSE(fs::exists(StateFile()));
  SteamClient::Shutdown();
  EXPECT_EQ(SteamClientStandIn::shutdownCalls(), 1);

  Restart();
  SteamClient::Init(kApp);
  EXPECT_TRUE(Achievement("ACH_A").State());
  // Clear stores by itself: the next run reads the achievement as locked although no Shutdown
  // comes in between.
  EXPECT_TRUE(Achievement("ACH_A").Clear());
  EXPECT_FALSE(Achievement("ACH_A").State());

  Restart();
  SteamClient::Init(kApp);
  EXPECT_FALSE(Achievement("ACH_A").State());
}

// Damaged files must neither stop the client nor be lost. Init warns and starts with no unlocks,
// and the first store renames the damaged file before writing a good one.
TEST_F(SteamClientTest, AnUnreadableStatesFileIsReportedReadAsEmptyAndKept) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", "{\"achievements\": {\"ACH_A\": tr"},
      {"not an object", "[true]"},
      {"no achievements", "{\"unlocked\": [\"ACH_A\"]}"},
      {"a state that is not a bool", "{\"achievements\": {\"ACH_A\": 1}}"},
      {"too large", std::string(2 * 1024 * 1024, ' ')},
  };
  for (auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    Restart();
    // Removes what the previous case left, so that this case's copy gets the plain .unreadable
    // name and not a numbered one.
    for (const char* f : {"", ".unreadable", ".unreadable.1"}) fs::remove(StateFile() + f);
    // The damaged file has to be in place before Init, which reports on it.
    test::WriteBytes(StateFile(), bytes);
    SteamClient::Init(kApp);
    EXPECT_TRUE(SteamClient::IsValid());
    EXPECT_TRUE(Log::Contains(LogType::Warning, "is unreadable and is read as empty"));
    EXPECT_FALSE(Achievement("ACH_A").State());
    EXPECT_EQ(test::ReadBytes(StateFile()), bytes);  // reading leaves it alone

    // The first store moves it aside rather than replacing it.
    EXPECT_TRUE(Achievement("ACH_B").Trigger());
    EXPECT_EQ(test::ReadBytes(StateFile() + ".unreadable"), bytes);
    EXPECT_TRUE(Log::Contains(LogType::Warning, "kept as"));
    Restart();
    SteamClient::Init(kApp);
    EXPECT_TRUE(Achievement("ACH_B").State());
    // The log began again with the restart, so a count of zero means that the newly stored file
    // was read without complaint.
    EXPECT_EQ(Count(LogType::Warning), 0);
  }
  // A second unreadable file does not replace the first one kept.
  Restart();
  // The .unreadable copy from the last case is left in place on purpose, which forces the next
  // free name.
  test::WriteBytes(StateFile(), "garbage");
  SteamClient::Init(kApp);
  EXPECT_TRUE(Achievement("ACH_C").Trigger());
  EXPECT_EQ(test::ReadBytes(StateFile() + ".unreadable.1"), "garbage");
  EXPECT_TRUE(fs::exists(StateFile() + ".unreadable"));
}

TEST_F(SteamClientTest, AStoreThatFailsIsLoggedReportedAndRetriedWithTheNextChange) {
  SteamClient::Init(kApp);
  fs::create_directories(StateFile());  // a folder where the file belongs: the rename fails
  // The result speaks of the store, not of the unlock: it is false here while State below is
  // already true in memory.
  EXPECT_FALSE(Achievement("ACH_A").Trigger());
  EXPECT_TRUE(Log::Contains(LogType::Error, "could not be stored"));
  EXPECT_TRUE(Achievement("ACH_A").State());
  EXPECT_FALSE(fs::exists(StateFile() + ".tmp"));

  // The folder is empty, so a plain remove clears the way for the file.
  fs::remove(StateFile());
  // A store writes the complete set. This one therefore carries ACH_A along with ACH_B, and both
  // are found after the restart.
  EXPECT_TRUE(Achievement("ACH_B").Trigger());
  Restart();
  SteamClient::Init(kApp);
  EXPECT_TRUE(Achievement("ACH_A").State());
  EXPECT_TRUE(Achievement("ACH_B").State());
}

// A pump delivers what was queued when it began. The callback that adds 2 posts another, so the
// first pump gives 1, 2, 3 and the second gives 4.
TEST_F(SteamClientTest, ThePumpDeliversPostedCallbacksInOrderOncePerCall) {
  SteamClient::Init(kApp);
  EXPECT_TRUE(SteamClientStandIn::asyncCallbacks());
  std::vector<int> seen;
  SteamClientStandIn::Post([&] { seen.push_back(1); });
  SteamClientStandIn::Post([&] {
    seen.push_back(2);
    SteamClientStandIn::Post([&] { seen.push_back(4); });  // waits for the next pump
  });
  SteamClientStandIn::Post([&] { seen.push_back(3); });
  SteamClient::RunCallbacks();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  SteamClient::RunCallbacks();
  // Nothing is queued for this third pump, yet it still counts as a call.
  SteamClient::RunCallbacks();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(SteamClientStandIn::runCallbacksCalls(), 3);

  // A callback that throws ends that pump; the ones after it come with the next.
  SteamClientStandIn::Post([] { throw InvalidOperationException("boom"); });
  SteamClientStandIn::Post([&] { seen.push_back(5); });
  // The exception reaches the caller of the pump. The throwing callback is used up, so the next
  // pump goes on with 5 instead of throwing again.
  EXPECT_THROW(SteamClient::RunCallbacks(), InvalidOperationException);
  SteamClient::RunCallbacks();
  EXPECT_EQ(seen.back(), 5);

  SteamClientStandIn::Post([&] { seen.push_back(6); });
  SteamClient::Shutdown();  // what was not delivered goes with the client
  SteamClient::Init(kApp);
  SteamClient::RunCallbacks();
  // Neither the shutdown nor the new client delivered 6, so 5 is still the last value seen.
  EXPECT_EQ(seen.back(), 5);
}

TEST_F(SteamClientTest, TheApplicationIdComesFromTheProjectSettings) {
  const std::string root = dir / "assets";
  fs::create_directories(root + "/project");
  // The resource root is global, so it is saved here and put back at the end for the tests that
  // follow.
  const std::string previousRoot = Resources::root();
  Resources::SetRoot(root);
  const std::string file = root + "/project/store.json";
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    uint32_t id;       // 0: refused
  };
  // The id must be a JSON whole number from 1 to 4294967295, the largest 32-bit value. One more
  // than that is refused rather than wrapped round to 0.
  const std::vector<Case> cases = {
      {"a number", "{\"steamAppId\": 480}", 480},
      {"the largest id", "{\"steamAppId\": 4294967295}", 4294967295u},
      {"no file", nullptr, 0},
      {"not JSON", "{\"steamAppId\": ", 0},
      {"no id", "{\"appid\": 480}", 0},
      {"text", "{\"steamAppId\": \"480\"}", 0},
      {"a fraction", "{\"steamAppId\": 480.5}", 0},
      {"zero", "{\"steamAppId\": 0}", 0},
      {"negative", "{\"steamAppId\": -1}", 0},
      {"too large", "{\"steamAppId\": 4294967296}", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a file that does not exist is no error, so this also works before the first case
    // has written one.
    fs::remove(file);
    if (c.text) test::WriteBytes(file, c.text);
    if (c.id != 0) {
      EXPECT_EQ(SteamSettings::AppId(), c.id);
    } else {
      // A missing file and bad content both surface as DataError.
      EXPECT_THROW(SteamSettings::AppId(), DataError);
    }
  }
  Resources::SetRoot(previousRoot);
}

}  // namespace
