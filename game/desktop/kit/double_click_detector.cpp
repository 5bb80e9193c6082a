/*
 * Detects double clicks by polling the left button in Update while the pointer events keep track
 * of whether the pointer is inside; single clicks take a separate path through the engine's click
 * event.
 */
#include "game/desktop/kit/double_click_detector.h"

#include "engine/core/time.h"
#include "engine/input/input.h"

using namespace engine;

namespace game {

void DoubleClickDetector::Declare(Declaration<DoubleClickDetector>& d) {
  d.Field("singleClickEnabled", &DoubleClickDetector::singleClickEnabled)
      .Field("interval", &DoubleClickDetector::interval)
      .Field("onDoubleClick", &DoubleClickDetector::onDoubleClick)
      .Field("onClick", &DoubleClickDetector::onClick)
      .Field("pointerInside", &DoubleClickDetector::pointerInside)
      .Field("waitingSecondClick", &DoubleClickDetector::waitingSecondClick)
      .Field("firstClickTime", &DoubleClickDetector::firstClickTime);
}

ENGINE_REGISTER(DoubleClickDetector)

void DoubleClickDetector::OnPointerClick(PointerEventData&) {
  if (singleClickEnabled) onClick.Invoke();
}

void DoubleClickDetector::OnPointerEnter(PointerEventData&) { pointerInside = true; }

void DoubleClickDetector::OnPointerExit(PointerEventData&) { pointerInside = false; }

void DoubleClickDetector::Update() {
  // Outside the object neither presses nor the expiry are handled, so a waiting first press is
  // kept until the pointer returns.
  if (!pointerInside) return;
  if (Input::GetMouseButtonDown(0)) {
    if (waitingSecondClick) {
      // Cleared before the listeners run, so a third press starts a new pair.
      waitingSecondClick = false;
      onDoubleClick.Invoke();
    } else {
      waitingSecondClick = true;
      firstClickTime = Time::time();
    }
  } else if (waitingSecondClick && Time::time() - firstClickTime > interval) {
    // With a first press at 2.0 s and the default interval, the wait is dropped in the first frame
    // past 2.3 s that has no press.
    waitingSecondClick = false;
  }
}

}  // namespace game
