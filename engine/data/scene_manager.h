#pragma once
// SceneManager: scene files by name from <root>/scenes (see scene_loader.h for the format
// and resources.h for the root). An optional <root>/scenes/build.json lists scene names
// in build order: ["Menu", "Game"].
#include <string>

#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/data/async_operation.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  // Loads at the end of this frame, after the deferred destroys. Single mode destroys
  // every object not kept with DontDestroyOnLoad and makes the new scene active. A
  // missing scene or a malformed file is logged and changes nothing.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // The same load, with a handle that the frame loop completes when the load has run.
  // A name that is no loadable scene is logged and gives an empty handle, as LoadScene
  // changes nothing for it. A load that a later request of the same frame replaces never
  // completes.
  static AsyncOperationHandle LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads now (the runner's first scene, tests). False, with the reason, when it failed.
  static bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
  static bool LoadSceneNow(const std::string& name, LoadSceneMode mode, std::string* error = nullptr);

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  // An invalid scene (handle 0) when no loaded scene has the name.
  static Scene GetSceneByName(const std::string& name);
  static Scene GetSceneAt(int index);
  // Loaded scenes, not counting the DontDestroyOnLoad one.
  static int sceneCount();
  static int sceneCountInBuildSettings();

  // Raised after the new objects' Awake and OnEnable; Start comes on the next frame.
  static Event<Scene, LoadSceneMode>& sceneLoaded();
};

}  // namespace engine
