/*
 * Follows an asynchronous scene load through the frame loop. Starting a load only returns an
 * operation; the next Step does the work, after that frame's coroutines have run, so a waiting
 * coroutine resumes one frame later. An unknown name gives no operation, while a scene that fails
 * to load still completes its operation.
 */
#include <gtest/gtest.h>

#include "data_test_types.h"
#include "engine/core/coroutine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"

using namespace engine;
using namespace data_test;

namespace {

// Resumes once the load it waits on is done, and notes the frame.
class LoadWaiter : public MonoBehaviour {
  ENGINE_OBJECT(LoadWaiter, MonoBehaviour)

 public:
  // Not owned: the test's handle must stay alive while the coroutine polls this pointer.
  AsyncOperation* operation = nullptr;
  int resumedAt = -1;
  IEnumerator Wait() {
    co_yield WaitUntil([this] { return operation->isDone(); });
    resumedAt = Time::frameCount();
  }
};
ENGINE_REGISTER(LoadWaiter)

struct AsyncLoad : ::testing::Test {
  TempData data;
  World world;
  void SetUp() override {
    data.Write("scenes/Next.json", R"({ "objects": [ { "name": "N" } ] })");
    // The file exists, so the load can start; it is refused later because a name must not be a
    // number.
    data.Write("scenes/Broken.json", R"({ "objects": [ { "name": 5 } ] })");
    Resources::SetRoot(data.root());
    world.Step();
  }
};

TEST_F(AsyncLoad, TheFrameLoopCompletesTheOperationWhenTheSceneHasLoaded) {
  auto waiter = GameObject::Create("Waiter");
  // Loading Next replaces the current scene, and the waiter has to survive that to resume.
  Object::DontDestroyOnLoad(waiter);
  auto w = waiter->AddComponent<LoadWaiter>();
  AsyncOperationHandle op = SceneManager::LoadSceneAsync("Next");
  ASSERT_TRUE(op);
  w->operation = op.get();
  w->StartCoroutine(w->Wait());
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(op->progress(), 0.0f);
  EXPECT_FALSE(GameObject::Find("N"));
  world.Step();
  EXPECT_EQ(w->resumedAt, -1);  // the load ran after the frame's routines
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_TRUE(GameObject::Find("N"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
  world.Step();
  EXPECT_EQ(w->resumedAt, Time::frameCount());
}

TEST_F(AsyncLoad, AnUnknownSceneGivesNoOperationAndABrokenOneCompletesHavingChangedNothing) {
  EXPECT_FALSE(SceneManager::LoadSceneAsync("Nope"));
  EXPECT_TRUE(Log::Contains(LogType::Error, "Scene 'Nope' couldn't be loaded"));
  auto keep = GameObject::Create("Old");
  AsyncOperationHandle op = SceneManager::LoadSceneAsync("Broken");
  ASSERT_TRUE(op);
  world.Step();
  EXPECT_TRUE(op->isDone());
  // The old object is still alive, so the failed load did not unload the current scene.
  EXPECT_TRUE(keep);
  EXPECT_TRUE(Log::Contains(LogType::Error, "Broken.json"));
}

}  // namespace
