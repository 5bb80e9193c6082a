/*
 * Start launches one coroutine, found by the name Declare registers; after `delay` seconds it
 * destroys the animator and then this component, leaving the game object alone.
 */
#include "game/apps/messenger/delayed_animator_remover.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"

namespace game {

void DelayedAnimatorRemover::Declare(engine::Declaration<DelayedAnimatorRemover>& d) {
  d.Field("targetAnimator", &DelayedAnimatorRemover::targetAnimator)
      .Field("delay", &DelayedAnimatorRemover::delay)
      .Routine(kRemoveRoutine, &DelayedAnimatorRemover::RemoveAfterDelay);
}

ENGINE_REGISTER(DelayedAnimatorRemover)

void DelayedAnimatorRemover::Start() {
  // An animator set in data wins over the object's own.
  if (!targetAnimator) targetAnimator = GetComponent<engine::Animator>();
  StartCoroutine(kRemoveRoutine);
}

engine::IEnumerator DelayedAnimatorRemover::RemoveAfterDelay() {
  co_yield engine::WaitForSeconds(delay);
  // The animator may have been destroyed during the wait.
  if (targetAnimator) engine::Object::Destroy(targetAnimator);
  engine::Object::Destroy(engine::Ref<engine::Object>(this));
}

}  // namespace game
