/*
 * Timed switching done in two ways. Two components hand their object to the shared coroutine
 * SetActiveAfter and act one time. TimedDeactivator instead compares the clock every frame, so it
 * also switches its object off again when something turns it on after the delay.
 */
#include "game/threats/level_scripts/timed_switches.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"

namespace game {

// The parameters are taken by value because the coroutine lives on after the Start call that
// created it; a reference could dangle after the wait.
engine::IEnumerator SetActiveAfter(engine::Ref<engine::GameObject> object, float delay, bool active) {
  co_yield engine::WaitForSeconds(delay);
  object->SetActive(active);
}

void DelayedDeactivator::Start() { StartCoroutine(SetActiveAfter(object, delay, false)); }

void DelayedDeactivator::Declare(engine::Declaration<DelayedDeactivator>& d) {
  d.Field("delay", &DelayedDeactivator::delay).Field("object", &DelayedDeactivator::object);
}
ENGINE_REGISTER(DelayedDeactivator)

void WaitThenActivate::Start() { StartCoroutine(SetActiveAfter(object, delay, true)); }

void WaitThenActivate::Declare(engine::Declaration<WaitThenActivate>& d) {
  d.Field("delay", &WaitThenActivate::delay).Field("object", &WaitThenActivate::object);
}
ENGINE_REGISTER(WaitThenActivate)

void TimedDeactivator::Start() { startTime = engine::Time::time(); }

void TimedDeactivator::Update() {
  // Started at 12 s with a delay of 5, this holds in every frame from 17 s on.
  if (engine::Time::time() - startTime >= delay) DeactivateNow();
}

void TimedDeactivator::DeactivateNow() {
  if (object) {
    object->SetActive(false);
  } else if (!warned_) {
    // Once: the check repeats every frame.
    warned_ = true;
    engine::Debug::LogWarning("TimedDeactivator: no object to switch off", this);
  }
}

void TimedDeactivator::Declare(engine::Declaration<TimedDeactivator>& d) {
  d.Field("object", &TimedDeactivator::object)
      .Field("delay", &TimedDeactivator::delay)
      .ReadOnly("startTime", &TimedDeactivator::startTime)
      .Method("DeactivateNow", &TimedDeactivator::DeactivateNow);
}
ENGINE_REGISTER(TimedDeactivator)

}  // namespace game
