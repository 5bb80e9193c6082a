/*
 * Runs the scripts that end a level or play a cutscene in a live world and checks when they load a
 * scene, which one and how often. A temporary data folder supplies a tiny scene for each name, and
 * the fixture counts every load event. Objects that must be watched after a load are made to
 * survive it, since the others go with the old scene. The tests move the clock with RunUntil and
 * check just before and just after the expected moments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/io/temp_dir.h"
#include "game/flow/hud_panels.h"
#include "game/flow/main_menu.h"
#include "game/items/delayed_activation_sequence.h"
#include "game/items/held_item_views.h"
#include "game/items/scene_scripts.h"

namespace {

using namespace engine;
using namespace game;

// A data folder whose scenes are the shared scene names, each one empty object.
struct SceneFolder {
  test::TempDir dir;
  std::string previousRoot = Resources::root();
  // The scene files are written before the root is switched to them. The old root was already
  // saved by the member initialiser, and the destructor puts it back.
  SceneFolder() {
    std::filesystem::create_directories(dir / "scenes");
    for (const char* name : {MainMenu::kFirstLevelScene, MainMenu::kSecondLevelScene, MainMenu::kReturnScene})
      std::ofstream(dir / (std::string("scenes/") + name + ".json"))
          << R"({ "objects": [ { "name": "Loaded )" << name << R"(" } ] })";
    Resources::SetRoot(dir.str());
  }
  ~SceneFolder() { Resources::SetRoot(previousRoot); }
};

struct SceneScripts : ::testing::Test {
  // Members are built in order and destroyed in reverse, so the folder is in place before the
  // world exists and outlives it.
  SceneFolder folder;
  World world;
  int loads = 0;
  void SetUp() override {
    SceneManager::sceneLoaded() += Delegate<Scene, LoadSceneMode>([this](Scene, LoadSceneMode) { ++loads; }, nullptr);
  }
  // Kept across loads, so the test can watch what runs after one.
  static Ref<GameObject> Kept(const std::string& name) {
    auto go = GameObject::Create(name);
    Object::DontDestroyOnLoad(go);
    return go;
  }
  static std::string Active() { return SceneManager::GetActiveScene().name(); }
};

// Begin called at 50 s asks for the load two seconds later, at 52 s. The timer that would
// otherwise end the sequence must then do nothing.
TEST_F(SceneScripts, BeginAtFiftySecondsLoadsTheFirstLevelTwoSecondsLaterAndTheTimerEndsNothing) {
  auto animated = Kept("Rig"), p = Kept("P"), q = Kept("Q"), r = Kept("R"), holder = Kept("Sequence");
  animated->SetActive(false);
  r->SetActive(false);
  animated->AddComponent<Animator>();
  // The holder is off while the fields are filled, so the component starts with all of them set.
  holder->SetActive(false);
  auto seq = holder->AddComponent<DelayedActivationSequence>();
  seq->animatedObject = animated;
  seq->objectP = p;
  seq->objectQ = q;
  seq->objectR = r;
  holder->SetActive(true);

  ASSERT_TRUE(world.RunUntil([] { return Time::time() >= 50.0f; }, 4000));
  seq->StartCoroutine(seq->Begin());
  EXPECT_FALSE(p->activeSelf());
  EXPECT_TRUE(r->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return seq->loading != nullptr; }, 200));
  EXPECT_NEAR(Time::time(), 52.0f, 0.05f);
  EXPECT_TRUE(seq->loading->isDone());  // the frame that asked has loaded it
  EXPECT_EQ(Active(), MainMenu::kFirstLevelScene);
  EXPECT_EQ(loads, 1);

  // Past the timer's end: it neither switches the objects again nor loads again.
  p->SetActive(true);
  r->SetActive(false);
  ASSERT_TRUE(world.RunUntil([] { return Time::time() > 101.0f; }, 4000));
  EXPECT_TRUE(p->activeSelf());
  EXPECT_FALSE(r->activeSelf());
  EXPECT_EQ(loads, 1);
}

// The timer has begun its own ending when Begin is called at about 99 s. A second load would be
// due two seconds later, near 101 s, and running to 103 s leaves room for it to show.
TEST_F(SceneScripts, APressAfterTheTimersEndingBeganLoadsTheLevelOnlyOnce) {
  auto animated = Kept("Rig"), p = Kept("P"), q = Kept("Q"), r = Kept("R"), holder = Kept("Sequence");
  animated->AddComponent<Animator>();
  auto seq = holder->AddComponent<DelayedActivationSequence>();
  seq->animatedObject = animated;
  seq->objectP = p;
  seq->objectQ = q;
  seq->objectR = r;
  ASSERT_TRUE(world.RunUntil([&] { return !p->activeSelf(); }, 7000));  // the timer's ending at 98.1 s
  world.RunUntil([] { return Time::time() >= 99.0f; }, 100);
  seq->StartCoroutine(seq->Begin());
  world.RunUntil([] { return Time::time() >= 103.0f; }, 400);
  EXPECT_EQ(loads, 1);
}

// Each moment is checked from both sides: the panel is hidden at 11.9 s and shown at 12.1 s, and
// nothing has loaded by 17.9 s. Times count from the message, not from the start of the world.
TEST_F(SceneScripts, TheTimedExitShowsItsPanelAtTwelveSecondsAndLoadsTheReturnSceneAtEighteen) {
  auto panels = Kept("Panels")->AddComponent<HudPanels>();
  panels->panel16 = Kept("End panel");
  panels->panel16->SetActive(false);
  auto o = Kept("O");
  auto animated = Kept("Door");
  animated->AddComponent<Animator>();
  auto exit = Kept("Exit")->AddComponent<AnimatedSceneExit>();
  exit->animatedObject = animated;
  exit->objectO = o;
  world.Step();
  const float start = Time::time();
  exit->gameObject()->SendMessage(AnimatedSceneExit::kExit);
  world.RunUntil([&] { return Time::time() - start >= 11.9f; }, 2000);
  EXPECT_FALSE(panels->panel16->activeSelf());
  world.RunUntil([&] { return Time::time() - start >= 12.1f; }, 100);
  EXPECT_TRUE(panels->panel16->activeSelf());
  EXPECT_FALSE(o->activeSelf());
  world.RunUntil([&] { return Time::time() - start >= 17.9f; }, 2000);
  EXPECT_EQ(loads, 0);
  world.RunUntil([&] { return loads > 0; }, 100);
  EXPECT_NEAR(Time::time() - start, 18.0f, 0.05f);
  EXPECT_EQ(Active(), MainMenu::kReturnScene);
}

TEST_F(SceneScripts, TheCutsceneHidesThePlayerAndKillerAfterASecondAndItsFinishLoadsTheSecondScene) {
  auto rig = Kept("Cutscene");
  rig->transform()->set_position(Vector3(4.0f, 1.0f, -3.0f));
  // The animator starts disabled so that the cutscene has to turn it on.
  rig->AddComponent<Animator>()->set_enabled(false);
  auto trigger = rig->AddComponent<ViewSequenceTrigger>();
  auto view = Kept("View 21");
  view->SetActive(false);
  // The slot is filled by hand because this test has no rig to supply the views.
  HeldItemViews::slots[ViewSequenceTrigger::kViewSlot] = view;
  world.Step();
  const float start = Time::time();
  rig->SendMessage(ViewSequenceTrigger::kBegin);
  world.RunUntil([&] { return Time::time() - start >= 0.9f; }, 200);
  EXPECT_FALSE(rig->transform()->parent());
  world.RunUntil([&] { return rig->transform()->parent() != nullptr; }, 30);
  EXPECT_NEAR(Time::time() - start, 1.0f, 0.05f);
  EXPECT_EQ(rig->transform()->parent()->gameObject()->name(), ViewSequenceTrigger::kRootName);
  // The rig began at (4, 1, -3), so standing at the origin shows that it was moved as well as
  // given a parent.
  EXPECT_EQ(rig->transform()->position(), Vector3::zero());
  EXPECT_TRUE(trigger->animator->enabled());
  EXPECT_TRUE(view->activeSelf());
  // The finish arrives as a message by name, so renaming the handler would break this without a
  // compile error.
  rig->SendMessage("Finish");
  world.Step();
  EXPECT_EQ(Active(), MainMenu::kSecondLevelScene);
}

}  // namespace
