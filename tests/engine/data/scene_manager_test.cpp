/*
 * Exercises scene loading against a live World: queued single loads, immediate loads, additive
 * loads and loads that fail. Results are watched through the Journal, where DataLife callbacks and
 * a sceneLoaded handler both write, through Refs that turn false once their object is destroyed,
 * and through SceneManager queries. A World exists before any object is made, and the resource
 * root is set before a scene is requested. Where Journal entries are compared, the Journal is
 * cleared after setup so that leftovers don't count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_test_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"

using namespace engine;
using namespace data_test;

namespace {

// The label is set after AddComponent returns, so whatever the component does during that call
// runs before it has this label.
Ref<DataLife> Living(const std::string& label) {
  auto go = GameObject::Create(label);
  auto life = go->AddComponent<DataLife>();
  life->label = label;
  return life;
}

TEST(SceneManager, LoadSceneReplacesAllButKeptObjectsAtTheEndOfTheFrame) {
  World w;
  Resources::SetRoot(FixtureRoot());
  Ref<DataLife> old = Living("old");
  Ref<DataLife> keeper = Living("keeper");
  Object::DontDestroyOnLoad(keeper->gameObject());
  // The handler writes to the same Journal as the lifecycle callbacks, so one vector comparison
  // also proves the order between them.
  SceneManager::sceneLoaded() += Delegate<Scene, LoadSceneMode>(
      [](Scene s, LoadSceneMode m) {
        Journal().push_back("sceneLoaded " + s.name() + (m == LoadSceneMode::Single ? " single" : " additive"));
      },
      nullptr);
  // Gets the first frame of the two new objects over with, so their startup entries are gone
  // before the load is observed.
  w.Step();
  Journal().clear();

  SceneManager::LoadScene("DataOther");
  EXPECT_TRUE(old);  // not before the end of the frame
  EXPECT_TRUE(Journal().empty());
  // The queued load runs inside this step: old objects are torn down first, then the new ones
  // wake, then the event fires. newcomer.Start is absent because the load comes too late in the
  // frame for it.
  w.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"old.OnDisable", "old.OnDestroy", "newcomer.Awake",
                                                 "newcomer.OnEnable", "sceneLoaded DataOther single"}));
  EXPECT_FALSE(old);
  ASSERT_TRUE(keeper);
  EXPECT_TRUE(GameObject::Find("Newcomer"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "DataOther");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(GameObject::Find("Newcomer")->scene(), SceneManager::GetActiveScene());
  // A kept object belongs to a scene of its own, which sceneCount below leaves out.
  EXPECT_EQ(keeper->gameObject()->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  Journal().clear();
  w.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"newcomer.Start"}));

  // By build index, and a second load replaces the first scene's objects too.
  Journal().clear();
  SceneManager::LoadScene(0);
  w.Step();
  EXPECT_FALSE(GameObject::Find("Newcomer"));
  EXPECT_TRUE(GameObject::Find("Player"));
  EXPECT_TRUE(keeper);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "DataMain");
  // Checking just the last entry keeps the test independent of what DataMain's own objects write.
  EXPECT_EQ(Journal().back(), "sceneLoaded DataMain single");
}

// A name or index that isn't known is reported by LoadScene itself, while a bad file is found when
// Step reads it. Either way the current scene must survive whole.
TEST(SceneManager, AMissingOrMalformedSceneChangesNothing) {
  TempData data;
  data.Write("scenes/Good.json", R"({ "objects": [ { "name": "G" } ] })");
  // The label is a number where DataLife wants a string, so the failure comes inside an object,
  // after its name has been read.
  data.Write("scenes/Broken.json",
             R"({ "objects": [ { "name": "New", "components": [ { "type": "DataLife", "fields": { "label": 3 } } ] } ] })");
  World w;
  Resources::SetRoot(data.root());
  ASSERT_TRUE(SceneManager::LoadSceneNow("Good"));
  Ref<DataLife> old = Living("old");
  const Scene before = SceneManager::GetActiveScene();
  int loads = 0;
  // Subscribed after Good is loaded, so the count covers just the failing requests.
  SceneManager::sceneLoaded() += Delegate<Scene, LoadSceneMode>([&loads](Scene, LoadSceneMode) { ++loads; }, nullptr);
  w.Step();
  Journal().clear();

  SceneManager::LoadScene("Nope");
  EXPECT_TRUE(Log::Contains(LogType::Error,
                            "Scene 'Nope' couldn't be loaded because it has not been added to the build "
                            "settings or the AssetBundle has not been loaded."));
  SceneManager::LoadScene("Broken");
  SceneManager::LoadScene(7);
  EXPECT_TRUE(Log::Contains(LogType::Error, "Scene with build index: 7 couldn't be loaded"));
  w.Step();
  EXPECT_TRUE(Log::Contains(LogType::Error,
                            data.root() + "/scenes/Broken.json: objects[0].components[0].fields.label: expected a string"));
  EXPECT_TRUE(old);
  EXPECT_TRUE(GameObject::Find("G"));
  // A scene that fails partway must leave no half-built object behind.
  EXPECT_FALSE(GameObject::Find("New"));
  EXPECT_EQ(SceneManager::GetActiveScene(), before);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Good");
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(Journal().empty());

  // The immediate form hands its failure back to the caller, as false plus a message.
  std::string error;
  EXPECT_FALSE(SceneManager::LoadSceneNow("Nope", &error));
  EXPECT_NE(error.find("Scene 'Nope' couldn't be loaded"), std::string::npos);
}

TEST(SceneManager, AdditiveKeepsTheActiveSceneAndItsObjects) {
  World w;
  Resources::SetRoot(FixtureRoot());
  ASSERT_TRUE(SceneManager::LoadSceneNow("DataMain"));
  const Scene main = SceneManager::GetActiveScene();
  Ref<GameObject> player = GameObject::Find("Player");
  ASSERT_TRUE(SceneManager::LoadSceneNow("DataOther", LoadSceneMode::Additive));
  EXPECT_TRUE(player);
  EXPECT_EQ(SceneManager::GetActiveScene(), main);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // Loaded scenes can be reached by name or by position; the additive one comes second, at index
  // 1.
  Scene other = SceneManager::GetSceneByName("DataOther");
  ASSERT_TRUE(other.IsValid());
  EXPECT_EQ(GameObject::Find("Newcomer")->scene(), other);
  EXPECT_EQ(SceneManager::GetSceneAt(1), other);
  EXPECT_FALSE(SceneManager::GetSceneByName("Nope").IsValid());
  // An additive load leaves the active scene alone, so switching takes this explicit call.
  EXPECT_TRUE(SceneManager::SetActiveScene(other));
  EXPECT_EQ(SceneManager::GetActiveScene(), other);
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

}  // namespace
