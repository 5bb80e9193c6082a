/*
 * Counts shots down while a pad is held and refills them through a timed coroutine. The starting
 * value of shots becomes the magazine size, so Setup has to run before the first shot is taken.
 * UpdateShots polls the input once per frame, and the reloading flag keeps a second refill from
 * starting while one is waiting.
 */
#include "game/player/touch_shot_counter.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "game/player/player_input_state.h"

namespace game {

using namespace engine;

void TouchShotCounter::Declare(Declaration<TouchShotCounter>& d) {
  d.Field("input", &TouchShotCounter::input)
      .Field("fireInterval", &TouchShotCounter::fireInterval)
      .Field("reloadTime", &TouchShotCounter::reloadTime)
      .Field("shots", &TouchShotCounter::shots)
      .ReadOnly("magazineSize", &TouchShotCounter::magazineSize)
      .ReadOnly("reloading", &TouchShotCounter::reloading)
      .Routine(kReloadRoutine, &TouchShotCounter::ReloadRoutine);
}
ENGINE_REGISTER(TouchShotCounter)

void TouchShotCounter::Setup() { magazineSize = shots; }

void TouchShotCounter::UpdateShots() {
  if (input->IsLookPadHeld() && Time::time() > nextFireTime) Fire();
  const Ref<TouchDragPad>& action = input->controls.actionPad;
  if (action && action->WasReleased() && !reloading && shots < magazineSize) StartCoroutine(kReloadRoutine);
}

void TouchShotCounter::Fire() {
  if (shots > 0) {
    Debug::Log(kShotMessage, this);
    --shots;
  } else {
    Debug::Log(kEmptyMessage, this);
  }
  // Moves on after an empty click too, so both messages keep the same pace: after a call at 2.0 s
  // with the 0.15 s interval, the next needs a time above 2.15 s.
  nextFireTime = Time::time() + fireInterval;
}

IEnumerator TouchShotCounter::ReloadRoutine() {
  reloading = true;
  Debug::Log(kReloadStartMessage, this);
  co_yield WaitForSeconds(reloadTime);
  shots = magazineSize;
  Debug::Log(kReloadDoneMessage, this);
  reloading = false;
}

void TouchShotCounter::DrawLabel() { GUILayout::Label(kLabelText + std::to_string(shots)); }

}  // namespace game
