#include "engine/ui/event_system.h"

namespace engine {

void SimulateClick(GameObject& target, PointerEventData& data) {
  Ref<GameObject> t(&target);
  data.set_eligibleForClick(true);
  data.set_pressPosition(data.position());
  data.set_rawPointerPress(t);
  data.pointerEnter = t;
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(target, data);
  if (!t) return;
  // As in the engine: an object that only takes clicks still owns the press.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
  data.set_pointerPress(Ref<GameObject>(pressed));
  ExecuteEvents::ExecuteHierarchy<IPointerUpHandler>(target, data);
  if (!t) return;
  ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(target, data);
  data.set_eligibleForClick(false);
  data.set_pointerPress(nullptr);
  data.set_rawPointerPress(nullptr);
}

}  // namespace engine
