/*
 * Turns pointer events on a UI element into button state and a drag velocity. Setup caches the
 * components and hooks up the three handlers, which record the press, the latest finger position
 * and the release. UpdatePad then does the per-frame work from that record: opacity, velocity and,
 * if asked for, placing the pad under the finger or back home.
 */
#include "game/player/touch_drag_pad.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace game {

using namespace engine;

// The two Routine entries bind the names that OnDown and OnUp pass to StartCoroutine, so they must
// stay in step with the constants.
void TouchDragPad::Declare(Declaration<TouchDragPad>& d) {
  d.Field("canvas", &TouchDragPad::canvas)
      .Field("idleAlpha", &TouchDragPad::idleAlpha)
      .Field("pressedAlpha", &TouchDragPad::pressedAlpha)
      .Field("highlightWhenHeld", &TouchDragPad::highlightWhenHeld)
      .Field("followPointer", &TouchDragPad::followPointer)
      .ReadOnly("held", &TouchDragPad::held)
      .ReadOnly("toggled", &TouchDragPad::toggled)
      .ReadOnly("dragVelocity", &TouchDragPad::dragVelocity)
      .Routine(kPressedPulse, &TouchDragPad::PressedPulse)
      .Routine(kReleasedPulse, &TouchDragPad::ReleasedPulse);
}
ENGINE_REGISTER(TouchDragPad)

Vector2 TouchDragPad::GetDragDelta() const { return dragVelocity * Time::deltaTime(); }

void TouchDragPad::Setup() {
  canvasGroup = GetComponent<CanvasGroup>();
  canvasGroup->set_alpha(idleAlpha);
  rectTransform = GetComponent<RectTransform>();
  // Taken before the pad ever follows a finger; UpdatePad puts it back here whenever it is not
  // held.
  homePosition = rectTransform->anchoredPosition();
  RegisterTriggers();
}

void TouchDragPad::RegisterTriggers() {
  eventTrigger = GetComponent<EventTrigger>();
  EventTrigger& trigger = *eventTrigger;
  AddPointerEntry(trigger, EventTriggerType::PointerDown, *this, [this](PointerEventData& e) { OnDown(e); });
  AddPointerEntry(trigger, EventTriggerType::Drag, *this, [this](PointerEventData& e) { OnDrag(e); });
  AddPointerEntry(trigger, EventTriggerType::PointerUp, *this, [this](PointerEventData& e) { OnUp(e); });
}

void TouchDragPad::OnDown(PointerEventData& eventData) {
  held = true;
  // Flips on the press, not the release: the first press gives true, the second false.
  toggled = !toggled;
  pointer.Begin(eventData.position());
  StartCoroutine(kPressedPulse);
}

// Only the position is stored, so several drag events within one frame count as a single move to
// the last point.
void TouchDragPad::OnDrag(PointerEventData& eventData) { pointer.current = eventData.position(); }

void TouchDragPad::OnUp(PointerEventData&) {
  dragVelocity = Vector2::zero();
  held = false;
  StartCoroutine(kReleasedPulse);
}

IEnumerator TouchDragPad::PressedPulse() {
  pressedPulse = true;
  // Yielding once keeps the flag up until the routine is resumed on the next frame, so code that
  // polls once a frame can see the press.
  co_yield nullptr;
  pressedPulse = false;
}

IEnumerator TouchDragPad::ReleasedPulse() {
  releasedPulse = true;
  co_yield nullptr;
  releasedPulse = false;
}

// While held with highlightWhenHeld off, neither branch runs and the opacity stays as it was.
void TouchDragPad::UpdatePad() {
  // The group first: a pad built without one fails before its state is touched.
  if (!held)
    canvasGroup->set_alpha(idleAlpha);
  else if (highlightWhenHeld)
    canvasGroup->set_alpha(pressedAlpha);
  // Must come before the followPointer return, since a pad that stays put still reports its
  // velocity.
  dragVelocity = pointer.Step(Time::deltaTime());
  if (!followPointer) return;
  if (!held) {
    rectTransform->set_anchoredPosition(homePosition);
    return;
  }
  RectTransform* canvasRect = canvas->rectTransform();
  if (!canvasRect) throw NullReferenceException("the canvas has no RectTransform");
  // The finger is in screen units but set_position takes a world position, so the point goes from
  // screen to canvas-local here and from there to world below. The canvas is needed only on this
  // path, with followPointer on and the pad held.
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, pointer.current, canvas->worldCamera(),
                                                           localPointer);
  rectTransform->set_position(canvasRect->TransformPoint(Vector3(localPointer.x, localPointer.y, 0.0f)));
}

}  // namespace game
