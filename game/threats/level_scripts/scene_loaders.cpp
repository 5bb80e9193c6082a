/*
 * Four small components that all end in a scene load through the engine's scene manager. Two start
 * a coroutine in Start and load after a wait; the other two do nothing until their Load is called,
 * which Declare lists by name. All but the immediate one go through one shared helper, so they
 * agree on the scene they go back to.
 */
#include "game/threats/level_scripts/scene_loaders.h"

#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/data/scene_manager.h"
#include "game/flow/main_menu.h"

namespace game {

namespace {

void LoadReturnScene() { engine::SceneManager::LoadScene(MainMenu::kReturnScene); }

}  // namespace

void DelayedSceneLoader::Start() { StartCoroutine(ShowThenLoad()); }

engine::IEnumerator DelayedSceneLoader::ShowThenLoad() {
  co_yield engine::WaitForSeconds(kShowDelay);
  shownObject->SetActive(true);
  // This wait begins when the first one ends, so the load comes about 0.5 + 15 = 15.5 s after
  // Start.
  co_yield engine::WaitForSeconds(kLoadDelay);
  LoadReturnScene();
}

void DelayedSceneLoader::Declare(engine::Declaration<DelayedSceneLoader>& d) {
  d.Field("shownObject", &DelayedSceneLoader::shownObject);
}
ENGINE_REGISTER(DelayedSceneLoader)

void WaitThenLoadScene::Start() { StartCoroutine(WaitThenLoad()); }

engine::IEnumerator WaitThenLoadScene::WaitThenLoad() {
  co_yield engine::WaitForSeconds(delay);
  LoadReturnScene();
}

void WaitThenLoadScene::Declare(engine::Declaration<WaitThenLoadScene>& d) {
  d.Field("delay", &WaitThenLoadScene::delay);
}
ENGINE_REGISTER(WaitThenLoadScene)

void SceneTimeScaleReset::Load() {
  // The time scale is static engine state rather than part of this scene, so it is put back before
  // the load is requested.
  engine::Time::set_timeScale(1.0f);
  LoadReturnScene();
}

void SceneTimeScaleReset::Declare(engine::Declaration<SceneTimeScaleReset>& d) {
  d.Method("Load", &SceneTimeScaleReset::Load);
}
ENGINE_REGISTER(SceneTimeScaleReset)

void ImmediateSceneLoad::Load() { engine::SceneManager::LoadScene(MainMenu::kSecondLevelScene); }

void ImmediateSceneLoad::Declare(engine::Declaration<ImmediateSceneLoad>& d) {
  d.Method("Load", &ImmediateSceneLoad::Load);
}
ENGINE_REGISTER(ImmediateSceneLoad)

}  // namespace game
