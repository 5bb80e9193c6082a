/*
 * Turns pointer events on a UI object into a drag velocity refreshed once per frame. The press and
 * drag handlers store just the held flag and the latest pointer position; Update then has the
 * pointer track work out the velocity from the frame time. GetDragDelta multiplies that velocity
 * by the frame time, giving a movement for the current frame.
 */
#include "game/player/touch_look_area.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"

namespace game {

using namespace engine;

void TouchLookArea::Declare(Declaration<TouchLookArea>& d) {
  d.ReadOnly("held", &TouchLookArea::held).ReadOnly("dragVelocity", &TouchLookArea::dragVelocity);
}
ENGINE_REGISTER(TouchLookArea)

Vector2 TouchLookArea::GetDragDelta() const { return dragVelocity * Time::deltaTime(); }

void TouchLookArea::Start() {
  eventTrigger = GetComponent<EventTrigger>();
  EventTrigger& trigger = *eventTrigger;
  AddPointerEntry(trigger, EventTriggerType::PointerDown, *this, [this](PointerEventData& e) { OnDown(e); });
  AddPointerEntry(trigger, EventTriggerType::Drag, *this, [this](PointerEventData& e) { OnDrag(e); });
  AddPointerEntry(trigger, EventTriggerType::EndDrag, *this, [this](PointerEventData& e) { OnEndDrag(e); });
  canvasGroup = GetComponent<CanvasGroup>();
  canvasGroup->set_alpha(0.0f);
}

void TouchLookArea::OnDown(PointerEventData& eventData) {
  held = true;
  pointer.Begin(eventData.position());
}

// Several drag events within one frame leave just the last position for Update to use.
void TouchLookArea::OnDrag(PointerEventData& eventData) { pointer.current = eventData.position(); }

void TouchLookArea::OnEndDrag(PointerEventData&) {
  dragVelocity = Vector2::zero();
  held = false;
}

void TouchLookArea::Update() { dragVelocity = pointer.Step(Time::deltaTime()); }

}  // namespace game
