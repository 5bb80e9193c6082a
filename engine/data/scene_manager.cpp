/*
 * Finds scene files by name and brings them into the world, either at once or through a request
 * queued on the world. Both ways end in Load, which stages the file, clears the old objects in
 * Single mode, creates the scene record, commits the objects and then raises the loaded event. The
 * queries keep no list of their own: they walk the world's records by handle, up to the highest
 * one known. The build list is read from disk whenever it is needed.
 */
#include "engine/data/scene_manager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"

namespace engine {

namespace {

// A local static is built on first use, so it is ready even for code that runs during static
// initialization.
Event<Scene, LoadSceneMode>& Loaded() {
  static Event<Scene, LoadSceneMode> e;
  return e;
}

// The highest scene handle this world has handed us; the world keeps the records.
int& MaxHandle() {
  static int h = 0;
  return h;
}

// The comma expression exists to run the registration at program start; the bool only gives it a
// place. The callback drops listeners and the handle mark, so neither carries over to the next
// world.
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] {
                                        Loaded().Clear();
                                        MaxHandle() = 0;
                                      }),
                                      true);

std::string ScenePath(const std::string& name) { return Resources::root() + "/scenes/" + name + ".json"; }

bool SceneFileExists(const std::string& name) {
  // The error_code overload makes a file system error count as "no such file" instead of throwing.
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(ScenePath(name), ec);
}

// A missing file is an ordinary empty list. A malformed one is logged and also gives an empty
// list: one entry that is not a string drops all the names.
std::vector<std::string> BuildList() {
  const std::string path = Resources::root() + "/scenes/build.json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  try {
    Json j = ReadJsonFile(path);
    if (!j.is_array()) throw DataError(path, "", "expected a list of scene names");
    std::vector<std::string> names;
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_string()) throw DataError(path, "[" + std::to_string(i) + "]", "expected a scene name");
      names.push_back(j[i].get<std::string>());
    }
    return names;
  } catch (const DataError& e) {
    Debug::LogError(DataErrorText(e));
    return {};
  }
}

// With ["Menu", "Game"], "Game" gives 1 and an unlisted name -1. Being unlisted does not stop a
// scene from loading by name.
int BuildIndexOf(const std::string& name) {
  auto list = BuildList();
  auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string NotInBuild(const std::string& name) {
  return "Scene '" + name +
         "' couldn't be loaded because it has not been added to the build settings or the AssetBundle "
         "has not been loaded.";
}

// "" when the name names a scene file.
std::string WhyNotLoadable(const std::string& name) {
  if (std::string why = NameProblem(name, false); !why.empty()) return "Scene " + why;
  return SceneFileExists(name) ? "" : NotInBuild(name);
}

std::vector<const SceneRecord*> LoadedScenes() {
  World& w = World::Current();
  // The active and the DontDestroyOnLoad scene may have handles that Load did not hand out, so
  // they raise the limit too. With a mark of 4 and the latter at 2, handles 1 to 4 are tried and 2
  // is skipped.
  int top = std::max({MaxHandle(), w.activeScene().handle, w.dontDestroyOnLoadScene(), 1});
  std::vector<const SceneRecord*> out;
  for (int h = 1; h <= top; ++h)
    if (auto* r = w.FindScene(h); r && r->isLoaded && h != w.dontDestroyOnLoadScene()) out.push_back(r);
  return out;
}

bool Load(const std::string& name, LoadSceneMode mode, std::string* error) {
  auto fail = [&](const std::string& message) {
    Debug::LogError(message);
    if (error) *error = message;
    return false;
  };
  if (std::string why = WhyNotLoadable(name); !why.empty()) return fail(why);
  // The new scene is parsed and staged whole before anything of the old one goes.
  StagedObjects staged;
  try {
    staged = SceneLoader::Load(ScenePath(name));
  } catch (const DataError& e) {
    return fail(DataErrorText(e));
  } catch (const std::exception& e) {
    // Other exceptions do not name the file as a DataError does, so the path is put in front.
    return fail(ScenePath(name) + ": " + e.what());
  }
  World& w = World::Current();
  if (mode == LoadSceneMode::Single) w.UnloadSceneObjects();
  SceneRecord& record = w.CreateScene(name, BuildIndexOf(name));
  record.isLoaded = true;
  const Scene scene{record.handle};
  MaxHandle() = std::max(MaxHandle(), scene.handle);
  // Set before the commit, so that Awake and OnEnable, which the commit runs, already see the new
  // scene as the active one. The record is marked loaded and the handle mark raised before it for
  // the same reason.
  if (mode == LoadSceneMode::Single) w.set_activeScene(scene);
  staged.Commit(scene.handle);
  World::Guard(nullptr, [&] { Loaded().Invoke(scene, mode); });
  return true;
}

}  // namespace

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

AsyncOperationHandle SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  // Checked here so that a bad name is reported at the call. Load checks again, since the file may
  // be gone by the time the request runs.
  if (std::string why = WhyNotLoadable(name); !why.empty()) {
    Debug::LogError(why);
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  // Captures copies, as the request runs after the caller's string may have gone. The operation
  // completes even when Load fails; the failure is only logged.
  World::Current().RequestSceneLoad([name, mode, operation] {
    Load(name, mode, nullptr);
    operation->Complete();
  });
  return operation;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  auto list = BuildList();
  // Negative values are refused before the cast to size_t, which would turn them into huge
  // indices.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Debug::LogError("Scene with build index: " + std::to_string(buildIndex) +
                    " couldn't be loaded because it has not been added to the build settings.");
    return;
  }
  LoadScene(list[static_cast<size_t>(buildIndex)], mode);
}

bool SceneManager::LoadSceneNow(const std::string& name, std::string* error) {
  return Load(name, LoadSceneMode::Single, error);
}

bool SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode, std::string* error) {
  return Load(name, mode, error);
}

Scene SceneManager::GetActiveScene() { return World::Current().activeScene(); }

bool SceneManager::SetActiveScene(Scene scene) {
  World& w = World::Current();
  const SceneRecord* r = w.FindScene(scene.handle);
  // The DontDestroyOnLoad scene is refused like an unknown or unloaded one, and the active scene
  // stays as it was.
  if (!r || !r->isLoaded || scene.handle == w.dontDestroyOnLoadScene()) return false;
  w.set_activeScene(scene);
  return true;
}

// When the same scene was added twice, the one with the lowest handle is found.
Scene SceneManager::GetSceneByName(const std::string& name) {
  for (auto* r : LoadedScenes())
    if (r->name == name) return Scene{r->handle};
  return Scene{};
}

// The index follows the order of handles among the loaded scenes and has nothing to do with the
// build index.
Scene SceneManager::GetSceneAt(int index) {
  auto scenes = LoadedScenes();
  if (index < 0 || index >= static_cast<int>(scenes.size())) throw ArgumentException("Invalid scene index");
  return Scene{scenes[static_cast<size_t>(index)]->handle};
}

int SceneManager::sceneCount() { return static_cast<int>(LoadedScenes().size()); }

// Counts the names listed, whether or not their files exist.
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Loaded(); }

}  // namespace engine
