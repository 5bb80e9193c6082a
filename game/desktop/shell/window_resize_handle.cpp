/*
 * Turns pointer movement into a new size for the target, one drag event at a time. Pressing
 * records the starting point and brings the target in front of its siblings; each drag event then
 * applies the movement since the previous point, clamps the result and keeps the new point for the
 * next event.
 */
#include "game/desktop/shell/window_resize_handle.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/desktop/shell/window_title_bar.h"

using namespace engine;

namespace game {

void WindowResizeHandle::Declare(Declaration<WindowResizeHandle>& d) {
  d.Field("target", &WindowResizeHandle::target)
      .Field("minSize", &WindowResizeHandle::minSize)
      .Field("maxSize", &WindowResizeHandle::maxSize)
      .Field("pointerNow", &WindowResizeHandle::pointerNow)
      .Field("pointerBefore", &WindowResizeHandle::pointerBefore)
      .Field("size", &WindowResizeHandle::size)
      .Field("delta", &WindowResizeHandle::delta);
}

ENGINE_REGISTER(WindowResizeHandle)

void WindowResizeHandle::OnPointerDown(PointerEventData& eventData) {
  target->SetAsLastSibling();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*target, eventData.position(), eventData.pressEventCamera(),
                                                           pointerBefore);
}

void WindowResizeHandle::OnDrag(PointerEventData& eventData) {
  if (!target) return;
  size = target->sizeDelta();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*target, eventData.position(), eventData.pressEventCamera(),
                                                           pointerNow);
  delta = Vector2(pointerNow.x - pointerBefore.x, pointerNow.y - pointerBefore.y);
  float width = size.x + delta.x;
  // Local y grows upwards, so height takes the opposite sign: a size of 400 by 300 with a delta of
  // (20, -10) becomes 420 by 310, before each axis is clamped by itself.
  float height = size.y - delta.y;
  if (width < minSize.x) width = minSize.x;
  else if (width > maxSize.x) width = maxSize.x;
  if (height < minSize.y) height = minSize.y;
  else if (height > maxSize.y) height = maxSize.y;
  target->set_sizeDelta(Vector2(width, height));
  size = Vector2(width, height);
  // The point moves on even when the size was clamped, so the next delta covers one event's
  // movement and not the whole drag.
  pointerBefore = pointerNow;
}

void WindowResizeHandle::OnEndDrag(PointerEventData&) {
  // The search for the title bar starts at this handle's parent, not at target, so that parent
  // must contain the bar for the clamp to happen.
  Transform* window = transform()->parentPtr();
  if (!window) return;
  if (auto bar = window->gameObjectPtr()->GetComponentInChildren<WindowTitleBar>()) bar->ClampToArea();
}

}  // namespace game
