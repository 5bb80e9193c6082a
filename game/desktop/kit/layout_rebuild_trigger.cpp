/*
 * Rebuilds the layout of the RectTransform on its own object, either from Start or on a call to
 * Rebuild; the delayed form goes through a coroutine.
 */
#include "game/desktop/kit/layout_rebuild_trigger.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace game {

void LayoutRebuildTrigger::Declare(Declaration<LayoutRebuildTrigger>& d) {
  d.Field("rebuildAtStart", &LayoutRebuildTrigger::rebuildAtStart)
      .Field("delayed", &LayoutRebuildTrigger::delayed)
      .Field("delay", &LayoutRebuildTrigger::delay)
      .Method("Rebuild", &LayoutRebuildTrigger::Rebuild)
      .Routine(kRebuildRoutine, &LayoutRebuildTrigger::RebuildLater);
}

ENGINE_REGISTER(LayoutRebuildTrigger)

void LayoutRebuildTrigger::Start() {
  // The delay is tested first, so rebuildAtStart counts only when delayed is off.
  if (delayed) StartCoroutine(kRebuildRoutine);
  else if (rebuildAtStart) RebuildNow();
}

void LayoutRebuildTrigger::Rebuild() {
  if (delayed) StartCoroutine(kRebuildRoutine);
  else RebuildNow();
}

void LayoutRebuildTrigger::RebuildNow() {
  LayoutRebuilder::ForceRebuildLayoutImmediate(*GetComponent<RectTransform>());
}

IEnumerator LayoutRebuildTrigger::RebuildLater() {
  // Waiting in real time lets the rebuild happen even while game time is stopped.
  co_yield WaitForSecondsRealtime(delay);
  RebuildNow();
}

}  // namespace game
