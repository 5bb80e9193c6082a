#pragma once
// The resize grip of a window: dragging changes the window's size within fixed bounds
// (moving the pointer down makes it taller); on release the window is pulled back into
// its area.
#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/math/vector2.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace game {

class WindowResizeHandle : public engine::MonoBehaviour,
                           public engine::IPointerDownHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
  ENGINE_OBJECT(WindowResizeHandle, engine::MonoBehaviour)

 public:
  engine::Ref<engine::RectTransform> target;
  engine::Vector2 minSize;
  engine::Vector2 maxSize;
  engine::Vector2 pointerNow;
  engine::Vector2 pointerBefore;
  engine::Vector2 size;
  engine::Vector2 delta;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  static void Declare(engine::Declaration<WindowResizeHandle>& d);
};

}  // namespace game
