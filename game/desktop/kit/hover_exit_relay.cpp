/*
 * Takes over the pointer events of a disabled event trigger and calls its handlers directly,
 * enters and clicks at once and exits through a delayed routine.
 */
#include "game/desktop/kit/hover_exit_relay.h"

#include "engine/core/game_object.h"

using namespace engine;

namespace game {

void HoverExitRelay::Declare(Declaration<HoverExitRelay>& d) {
  d.Field("trigger", &HoverExitRelay::trigger)
      .Field("pointerInside", &HoverExitRelay::pointerInside)
      .Routine(kExitRoutine, &HoverExitRelay::ExitLater);
}

ENGINE_REGISTER(HoverExitRelay)

void HoverExitRelay::Start() {
  trigger = GetComponent<EventTrigger>();
  if (trigger) trigger->set_enabled(false);
}

void HoverExitRelay::OnPointerEnter(PointerEventData& eventData) {
  pointerInside = true;
  trigger->OnPointerEnter(eventData);
}

void HoverExitRelay::OnPointerExit(PointerEventData& eventData) {
  pointerInside = false;
  // Restarts the delay, so only the latest exit is pending.
  StopCoroutine(kExitRoutine);
  // The routine gets its own copy of the event, as it runs on after this call has returned.
  StartCoroutine(kExitRoutine, std::any(eventData));
}

void HoverExitRelay::OnPointerClick(PointerEventData& eventData) { trigger->OnPointerClick(eventData); }

IEnumerator HoverExitRelay::ExitLater(PointerEventData eventData) {
  co_yield WaitForSeconds(kExitDelay);
  // A new enter does not stop the routine; it is this flag that drops the exit.
  if (!pointerInside) trigger->OnPointerExit(eventData);
}

}  // namespace game
