#pragma once
// Loaders that leave a level: after a delay, at once, or with time set running again.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// Shows its object after half a second, then returns 15 s later.
class DelayedSceneLoader : public engine::MonoBehaviour {
  ENGINE_OBJECT(DelayedSceneLoader, engine::MonoBehaviour)

 public:
  static constexpr float kShowDelay = 0.5f;
  static constexpr float kLoadDelay = 15.0f;
  engine::Ref<engine::GameObject> shownObject;

  void Start() override;
  engine::IEnumerator ShowThenLoad();
  static void Declare(engine::Declaration<DelayedSceneLoader>& d);
};

class WaitThenLoadScene : public engine::MonoBehaviour {
  ENGINE_OBJECT(WaitThenLoadScene, engine::MonoBehaviour)

 public:
  float delay = 0.0f;

  void Start() override;
  engine::IEnumerator WaitThenLoad();
  static void Declare(engine::Declaration<WaitThenLoadScene>& d);
};

// Leaves a paused level with time running normally.
class SceneTimeScaleReset : public engine::MonoBehaviour {
  ENGINE_OBJECT(SceneTimeScaleReset, engine::MonoBehaviour)

 public:
  void Load();
  static void Declare(engine::Declaration<SceneTimeScaleReset>& d);
};

// Loads the menu's second level.
class ImmediateSceneLoad : public engine::MonoBehaviour {
  ENGINE_OBJECT(ImmediateSceneLoad, engine::MonoBehaviour)

 public:
  void Load();
  static void Declare(engine::Declaration<ImmediateSceneLoad>& d);
};

}  // namespace game
