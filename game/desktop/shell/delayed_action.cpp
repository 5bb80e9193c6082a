/*
 * Raises an event after a wait, using a coroutine that is started and stopped by name.
 */
#include "game/desktop/shell/delayed_action.h"

using namespace engine;

namespace game {

void DelayedAction::Declare(Declaration<DelayedAction>& d) {
  d.Field("delay", &DelayedAction::delay)
      .Field("runAtStart", &DelayedAction::runAtStart)
      .Field("onElapsed", &DelayedAction::onElapsed)
      .Method("Begin", &DelayedAction::Begin)
      .Method("Cancel", &DelayedAction::Cancel)
      .Routine(kWaitRoutine, &DelayedAction::WaitAndFire);
}

ENGINE_REGISTER(DelayedAction)

void DelayedAction::Start() {
  if (runAtStart) Begin();
}

void DelayedAction::Begin() { StartCoroutine(kWaitRoutine); }

void DelayedAction::Cancel() { StopCoroutine(kWaitRoutine); }

IEnumerator DelayedAction::WaitAndFire() {
  co_yield WaitForSeconds(delay);
  onElapsed.Invoke();
  // With a delay of 4, Begin at 0 s and 1 s fires at 4 s only. A Begin made by a listener is
  // stopped here too.
  StopCoroutine(kWaitRoutine);
}

}  // namespace game
