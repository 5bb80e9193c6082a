/*
 * Timer and Begin are two ways into the same Finish routine. Begin sets done, which makes a timer
 * still waiting give up, while ending_ lets only the first caller through Finish. Finish switches
 * the objects, waits, then asks for the level.
 */
#include "game/items/delayed_activation_sequence.h"

#include "engine/anim/animator.h"
#include "engine/data/declare.h"
#include "engine/data/scene_manager.h"
#include "game/flow/main_menu.h"

namespace game {

void DelayedActivationSequence::Start() {
  animatedObject->SetActive(true);
  StartCoroutine(Timer());
}

engine::IEnumerator DelayedActivationSequence::Timer() {
  co_yield engine::WaitForSeconds(kTimerSeconds);
  // Tested after the wait, because Begin can run at any time during those 98.1 s.
  if (done) co_return;
  co_yield Finish();
}

engine::IEnumerator DelayedActivationSequence::Begin() {
  done = true;
  co_yield Finish();
}

engine::IEnumerator DelayedActivationSequence::Finish() {
  // The ending runs once: a press after the timer's ending began would load the level twice.
  if (ending_) co_return;
  // Set before the first wait, so a second Finish started during the load delay leaves at once.
  ending_ = true;
  objectP->SetActive(false);
  animatedObject->GetComponent<engine::Animator>()->Play(kStateName);
  objectQ->SetActive(false);
  objectR->SetActive(true);
  co_yield engine::WaitForSeconds(kLoadDelay);
  // If Begin never runs, this comes about 100.1 s after Start: 98.1 + 2.
  loading = engine::SceneManager::LoadSceneAsync(MainMenu::kFirstLevelScene);
}

void DelayedActivationSequence::Declare(engine::Declaration<DelayedActivationSequence>& d) {
  d.Field("animatedObject", &DelayedActivationSequence::animatedObject)
      .Field("objectP", &DelayedActivationSequence::objectP)
      .Field("done", &DelayedActivationSequence::done)
      .Field("objectQ", &DelayedActivationSequence::objectQ)
      .Field("objectR", &DelayedActivationSequence::objectR);
}

ENGINE_REGISTER(DelayedActivationSequence)

}  // namespace game
