#include "game/items/delayed_activation_sequence.h"

#include "engine/anim/animator.h"
#include "engine/data/declare.h"
#include "engine/data/scene_manager.h"

namespace game {

void DelayedActivationSequence::Start() {
  animatedObject->SetActive(true);
  StartCoroutine(Timer());
}

engine::IEnumerator DelayedActivationSequence::Timer() {
  co_yield engine::WaitForSeconds(kTimerSeconds);
  if (done) co_return;
  co_yield Finish();
}

engine::IEnumerator DelayedActivationSequence::Begin() {
  done = true;
  co_yield Finish();
}

engine::IEnumerator DelayedActivationSequence::Finish() {
  objectP->SetActive(false);
  animatedObject->GetComponent<engine::Animator>()->Play(kStateName);
  objectQ->SetActive(false);
  objectR->SetActive(true);
  co_yield engine::WaitForSeconds(kLoadDelay);
  // The engine's pending load takes effect at the frame's end, as an asynchronous one would.
  engine::SceneManager::LoadScene(kLevelScene);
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
