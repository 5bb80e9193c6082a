// The level exit: the count each mode requires, the exact-count gate, the steps of Begin
// and the routine that records the mode and loads the next scene, even when recording fails.
#include "game/threats/level_exit_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "game/flow/game_context.h"
#include "game/flow/hud_panels.h"
#include "game/flow/language_selector.h"
#include "game/flow/unlock_progress.h"
#include "game/items/held_item_views.h"

namespace {

using namespace engine;
using game::LevelExitSequence;

TEST(LevelExitCountTest, EachModeRequiresItsCount) {
  struct Case {
    int mode;
    bool option;
    int required;
  };
  // In modes 2 to 5 the option raises the count by one, for example from 3 to 4 in mode 4. Modes
  // outside 0 to 5 give -1, a count no real number of tasks can match.
  const std::vector<Case> cases = {{0, false, 6}, {1, true, 6},  {2, false, 5}, {2, true, 6},  {3, false, 4},
                                   {3, true, 5},  {4, false, 3}, {4, true, 4},  {5, true, 6},  {5, false, 5},
                                   {6, false, -1}, {-1, true, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(LevelExitSequence::RequiredTaskCount(c.mode, c.option), c.required) << c.mode << " " << c.option;
}

class LevelExitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationConfig c;
    c.persistentDataPath = dir.str();
    Application::Configure(c);
    // The resource root is global, so the old one is kept here and put back in TearDown; otherwise
    // later tests would load from this one.
    previousRoot_ = Resources::root();
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    context = GameObject::Create("Context")->AddComponent<game::GameContext>();
    // Mode 4 needs three tasks here, which is why 3 is the count that opens the exit in the tests
    // below.
    context->mode = 4;
    GameObject::Create("Language")->AddComponent<game::LanguageSelector>();
    auto hud = GameObject::Create("Hud");
    panels = hud->AddComponent<game::HudPanels>();
    for (auto* panel : {&panels->panel4, &panels->panel5, &panels->panel11, &panels->panel12, &panels->panel13,
                        &panels->panel15})
      *panel = GameObject::Create("Panel");
    // slots is static and outlives each test's world, so every SetUp fills it with views from the
    // current one.
    for (auto& view : game::HeldItemViews::slots) view = GameObject::Create("View");
    auto exitObject = GameObject::Create("Exit");
    exit = exitObject->AddComponent<LevelExitSequence>();
    exit->nextScene = "CompletionDemo";
    exit->exitObject = GameObject::Create("Exit Door");
    // The door, like finishedShow below, starts inactive so that a test can see it being switched
    // on.
    exit->exitObject->SetActive(false);
    exit->carriedObject1 = GameObject::Create("Carried");
    exit->finishedHide = GameObject::Create("Still Playing");
    exit->finishedShow = GameObject::Create("Finished");
    exit->finishedShow->SetActive(false);
    world.Step(1);
  }
  void TearDown() override {
    Resources::SetRoot(previousRoot_);
    Application::Reset();
  }
  // Converts seconds to frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
  // frame; plain truncation could lose one when a product such as 2.45 * 60 falls just under 147.
  void RunFor(float seconds) { world.Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
  std::string ActiveScene() const { return SceneManager::GetActiveScene().name(); }

  test::TempDir dir;
  World world;
  Ref<game::GameContext> context;
  Ref<game::HudPanels> panels;
  Ref<LevelExitSequence> exit;

 private:
  std::string previousRoot_;
};

TEST_F(LevelExitTest, OnlyTheExactCountMakesTheExitUsable) {
  struct Case {
    int tasks;
    int holdState;
  };
  // The usable count comes last because its Interact() starts the sequence, and running would then
  // still be true for a case after it. Four tasks are refused just like two: the gate wants
  // equality, not a minimum.
  for (const Case c : {Case{2, 4}, Case{4, 4}, Case{3, 0}}) {
    SCOPED_TRACE(c.tasks);
    exit->taskCount = c.tasks;
    world.Step(1);
    EXPECT_EQ(exit->holdStateValue(), c.holdState);
    exit->Interact();
    EXPECT_EQ(exit->running, c.holdState == 0);
  }
}

TEST_F(LevelExitTest, BeginFreezesThePlayPanelsAndLoadsTheNextSceneAfterRecording) {
  // Recording needs this object; the fixture does not create it, and the failure test below relies
  // on that.
  auto progress = GameObject::Create("Progress")->AddComponent<game::UnlockProgress>();
  world.Step(1);
  exit->taskCount = 3;
  exit->Interact();
  EXPECT_TRUE(exit->running);
  EXPECT_TRUE(exit->exitObject->activeSelf());
  // Begin hangs the carried object under the exit's own transform.
  EXPECT_EQ(exit->carriedObject1->transform()->parent(), exit->transform());
  EXPECT_FALSE(panels->panel4->activeSelf());
  EXPECT_FALSE(panels->panel15->activeSelf());
  exit->Interact();  // a second use starts nothing more

  // The three waits pin the order. After 147 frames nothing is recorded, 6 frames later (2.55 s)
  // the reward is in, and after another 12 (2.75 s) the next scene is active. A total of exactly
  // 60 also shows that the second Interact() did not pay twice.
  RunFor(2.45f);
  EXPECT_EQ(progress->total, 0);
  RunFor(0.1f);
  EXPECT_EQ(progress->total, 60);  // mode 4's reward
  RunFor(0.2f);
  EXPECT_EQ(ActiveScene(), "CompletionDemo");
}

TEST_F(LevelExitTest, AFailedRecordIsLoggedAndTheNextSceneStillLoads) {
  // autoBegin starts the sequence without Interact() and without a matching task count. There is
  // no UnlockProgress in this world, so the recording step fails.
  exit->autoBegin = true;
  // Three seconds is longer than the 2.75 s in which the normal run reaches the next scene, so the
  // failure must not hold up the load.
  RunFor(3.0f);
  EXPECT_TRUE(Log::Contains(LogType::Error, "could not be recorded"));
  EXPECT_EQ(ActiveScene(), "CompletionDemo");
}

TEST_F(LevelExitTest, ShowFinishedSwapsTheEndObjects) {
  exit->ShowFinished();
  EXPECT_FALSE(exit->finishedHide->activeSelf());
  EXPECT_TRUE(exit->finishedShow->activeSelf());
}

}  // namespace
