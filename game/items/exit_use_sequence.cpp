/*
 * Run is the single entry to the ending: it checks the conditions, makes the immediate changes in
 * one go, then starts two coroutines for the timed ones. Timeline carries the main order of events
 * and the final scene load, while SideRoutine adds one animation alongside it. Update works apart
 * from both, keeping objectC off and lowering sound2 once Timeline sets fadeOut. The conditions
 * are only read here; they are declared as fields and set from outside.
 */
#include "game/items/exit_use_sequence.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "game/flow/declared_field.h"
#include "game/flow/hud_panels.h"
#include "game/flow/main_menu.h"
#include "game/flow/quality_settings_applier.h"
#include "game/flow/unlock_progress.h"
#include "game/items/held_item_views.h"
#include "game/player/player_action_input.h"

namespace game {

void ExitUseSequence::Start() {
  objectB->SetActive(false);
  // objectD is optional. It starts unseen but with its collider on, and Run turns the collider
  // off.
  if (objectD) {
    objectD->GetComponent<engine::Renderer>()->set_enabled(false);
    objectD->GetComponent<engine::Collider>()->set_enabled(true);
  }
}

void ExitUseSequence::Update() {
  // Repeated each frame, so objectC is switched off again if something else shows it after
  // condition2 holds.
  if (condition2) objectC->SetActive(false);
  // The volume drops by 1 per second: from full it reaches zero in one second, within the 2 s
  // Timeline leaves before loading the scene.
  if (fadeOut) sound2->set_volume(sound2->volume() - engine::Time::deltaTime());
}

void ExitUseSequence::Run() {
  if (!(condition1 && condition2 && condition3 && condition4) || done) return;
  // Set first, so a failure further on can never replay the reward.
  done = true;
  actionInput->ReleaseAll();
  objectA->SetActive(false);
  objectB->SetActive(false);
  UnlockProgress::instance->RecordModeCompletion();
  HeldItemViews::HideAllHeld();
  if (objectD) objectD->GetComponent<engine::Collider>()->set_enabled(false);
  // With simple controls the three panels are left as they are and panelHolder is not touched;
  // otherwise it must be set.
  if (!QualitySettingsApplier::instance->simpleControls) {
    HudPanels& panels = *panelHolder;
    panels.panel5->SetActive(false);
    panels.panel6->SetActive(false);
    panels.panel7->SetActive(false);
  }
  behaviourE->set_enabled(true);
  objectF->SetActive(false);
  objectL->SetActive(true);
  objectK->SetActive(false);
  animationM->Play();
  objectO->SetActive(false);
  animationQ->Play();
  animationR->Play();
  sound3->set_enabled(true);
  sound3->Play();
  SetFlags();
  // objectP becomes a sibling of the anchor, not its child; the true argument keeps its place in
  // the world while the parent changes.
  objectP->transform()->SetParent(anchor->transform()->parent(), true);
  StartCoroutine(Timeline());
  // Both routines count from this same moment, so their delays can be compared directly.
  StartCoroutine(SideRoutine());
}

// Changes the hands and the three target objects only; condition3 is not written here.
void ExitUseSequence::ThirdConditionSwitch() {
  actionInput->ReleaseAll();
  HeldItemViews::HideAllHeld();
  targetObject1->SetActive(false);
  targetObject2->SetActive(true);
  targetObject3->SetActive(false);
}

void ExitUseSequence::SetFlags() {
  // Index 0 is the first field in each component's declaration, so putting another field ahead of
  // that bool would change what is written here.
  for (auto& f : flags) WriteDeclaredBool(*f, 0, true);
}

engine::IEnumerator ExitUseSequence::Timeline() {
  co_yield engine::WaitForSeconds(12.15f);
  objectN->SetActive(true);
  co_yield engine::WaitForSeconds(6.0f);
  objectI->SetActive(true);
  objectI->GetComponent<engine::Animation>()->Play();
  objectL->SetActive(false);
  co_yield engine::WaitForSeconds(4.5f);
  sound1->Play();
  co_yield engine::WaitForSeconds(1.0f);
  sound2->Play();
  co_yield engine::WaitForSeconds(2.0f);
  objectH->SetActive(true);
  co_yield engine::WaitForSeconds(4.0f);
  objectG->SetActive(true);
  co_yield engine::WaitForSeconds(4.5f);
  fadeOut = true;
  co_yield engine::WaitForSeconds(2.0f);
  engine::SceneManager::LoadScene(MainMenu::kReturnScene);
}

engine::IEnumerator ExitUseSequence::SideRoutine() {
  co_yield engine::WaitForSeconds(6.4f);
  // Plays 5.75 s before Timeline shows objectN.
  animationJ->Play();
}

void ExitUseSequence::Declare(engine::Declaration<ExitUseSequence>& d) {
  using E = ExitUseSequence;
  d.Field("objectA", &E::objectA)
      .Field("objectB", &E::objectB)
      .Field("objectC", &E::objectC)
      .Field("panelHolder", &E::panelHolder)
      .Field("objectD", &E::objectD)
      .Field("behaviourE", &E::behaviourE)
      .Field("objectF", &E::objectF)
      .Field("objectG", &E::objectG)
      .Field("objectH", &E::objectH)
      .Field("sound1", &E::sound1)
      .Field("sound2", &E::sound2)
      .Field("objectI", &E::objectI)
      .Field("animationJ", &E::animationJ)
      .Field("objectK", &E::objectK)
      .Field("objectL", &E::objectL)
      .Field("animationM", &E::animationM)
      .Field("objectN", &E::objectN)
      .Field("objectO", &E::objectO)
      .Field("objectP", &E::objectP)
      .Field("animationQ", &E::animationQ)
      .Field("sound3", &E::sound3)
      .Field("animationR", &E::animationR)
      .Field("targetObject1", &E::targetObject1)
      .Field("actionInput", &E::actionInput)
      .Field("flags", &E::flags)
      .Field("anchor", &E::anchor)
      .Field("targetObject2", &E::targetObject2)
      .Field("targetObject3", &E::targetObject3)
      .Field("condition1", &E::condition1)
      .Field("condition2", &E::condition2)
      .Field("condition3", &E::condition3)
      .Field("condition4", &E::condition4)
      .Field("fadeOut", &E::fadeOut)
      .Field("done", &E::done)
      .Method("Run", &E::Run)
      .Method("ThirdConditionSwitch", &E::ThirdConditionSwitch)
      .Method("SetFlags", &E::SetFlags);
}

ENGINE_REGISTER(ExitUseSequence)

}  // namespace game
