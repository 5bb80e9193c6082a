/*
 * Runs scene exits and a cutscene whose steps are reached by name, from scene data or through
 * delayed Invoke calls. Each Declare binds methods to the strings callers pass, so the name given
 * to Invoke and the declared one must stay equal. The animated exit queues its end panel and its
 * scene load together, while the cutscene waits once and then takes over the view.
 */
#include "game/items/scene_scripts.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/scene_manager.h"
#include "engine/math/vector3.h"
#include "game/flow/hud_panels.h"
#include "game/flow/main_menu.h"
#include "game/flow/menu_clicks.h"
#include "game/items/held_item_views.h"
#include "game/threats/killer_ai.h"
#include "game/threats/level_exit_sequence.h"
#include "game/threats/player_capture_handler.h"

namespace game {

void SceneLoadTrigger::LoadReturnScene() { engine::SceneManager::LoadScene(MainMenu::kReturnScene); }

void SceneLoadTrigger::Declare(engine::Declaration<SceneLoadTrigger>& d) {
  d.Method(kLoad, &SceneLoadTrigger::LoadReturnScene);
}
ENGINE_REGISTER(SceneLoadTrigger)

void AnimatedSceneExit::Start() { source = GetComponent<engine::AudioSource>(); }

void AnimatedSceneExit::Exit() {
  animatedObject->GetComponent<engine::Animator>()->Play(SequenceStates::kPlay);
  // Both delays count from this call, not from each other: the panel comes up at 12 s and the load
  // follows at 18 s, so the panel stays for 6 s.
  Invoke(kShowEnd, kPanelDelay);
  Invoke(SceneLoadTrigger::kLoad, kLoadDelay);
}

void AnimatedSceneExit::ShowEnd() {
  HudPanels::instance->panel16->SetActive(true);
  objectO->SetActive(false);
}

void AnimatedSceneExit::LoadReturnScene() { engine::SceneManager::LoadScene(MainMenu::kReturnScene); }

void AnimatedSceneExit::Declare(engine::Declaration<AnimatedSceneExit>& d) {
  using T = AnimatedSceneExit;
  d.Field("animatedObject", &T::animatedObject)
      .Field("objectO", &T::objectO)
      .Method(kExit, &T::Exit)
      .Method(kShowEnd, &T::ShowEnd)
      .Method(SceneLoadTrigger::kLoad, &T::LoadReturnScene);
}
ENGINE_REGISTER(AnimatedSceneExit)

void ViewSequenceTrigger::Start() {
  player = engine::FindObjectOfType<PlayerCaptureHandler>();
  killer = engine::FindObjectOfType<KillerAI>();
  animator = GetComponent<engine::Animator>();
  exit = engine::FindObjectOfType<LevelExitSequence>();
  cameraSource = FindInterfaceSource();
}

void ViewSequenceTrigger::BeginSequence() { Invoke(kPlay, kPlayDelay); }

void ViewSequenceTrigger::Play() {
  auto root = engine::GameObject::Create(kRootName);
  root->transform()->set_position(engine::Vector3::zero());
  engine::Transform& t = *transform();
  // Parented first and then placed, so the rig ends at the world origin whatever position it had
  // in the scene.
  t.SetParent(root->transform());
  t.set_position(engine::Vector3::zero());
  // Either search at start-up may have found nothing, so each result is tested before its object
  // is switched off.
  if (player) player->gameObject()->SetActive(false);
  if (killer) killer->gameObject()->SetActive(false);
  engine::Animator& a = *animator;
  // Enabled before the state is played, because a disabled animator would not advance it.
  a.set_enabled(true);
  HeldItemViews::ShowHeld(HeldItemViews::slots[kViewSlot], "");
  a.Play(SequenceStates::kPlay);
}

void ViewSequenceTrigger::ShowPanel() { HudPanels::instance->panel10->SetActive(true); }

void ViewSequenceTrigger::Finish() { engine::SceneManager::LoadScene(MainMenu::kSecondLevelScene); }

void ViewSequenceTrigger::Declare(engine::Declaration<ViewSequenceTrigger>& d) {
  using T = ViewSequenceTrigger;
  d.Method(kBegin, &T::BeginSequence)
      .Method(kPlay, &T::Play)
      .Method("ShowPanel", &T::ShowPanel)
      .Method("Finish", &T::Finish);
}
ENGINE_REGISTER(ViewSequenceTrigger)

}  // namespace game
