/*
 * Lets a pointer drag move a UI rectangle inside an area rectangle, and lets a double click toggle
 * a window's maximised state. The start of a drag records where the pointer and the target were,
 * later drag events work out the new position from those records, and the result is then clamped.
 * Both drag handlers do nothing while the window is maximised.
 */
#include "game/desktop/window_title_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/desktop/app_window.h"

using namespace engine;

namespace game {

void WindowTitleBar::Declare(Declaration<WindowTitleBar>& d) {
  d.Field("dragArea", &WindowTitleBar::dragArea)
      .Field("target", &WindowTitleBar::target)
      .Field("doubleClickMaximizes", &WindowTitleBar::doubleClickMaximizes)
      .Field("useParentAsArea", &WindowTitleBar::useParentAsArea)
      .Field("pointerStart", &WindowTitleBar::pointerStart)
      .Field("targetStart", &WindowTitleBar::targetStart)
      .Field("window", &WindowTitleBar::window)
      .Method("ClampToArea", &WindowTitleBar::ClampToArea);
}

ENGINE_REGISTER(WindowTitleBar)

void WindowTitleBar::Start() {
  // An area that is already set wins over both fallbacks below.
  if (dragArea) return;
  if (useParentAsArea) {
    dragArea = Ref<RectTransform>(AsRect(transform()->parentPtr()));
  } else {
    // With no canvas in the scene dragArea stays null, and Area() then climbs the hierarchy
    // instead.
    auto canvases = FindObjectsOfType<Canvas>();
    if (!canvases.empty()) dragArea = Ref<RectTransform>(canvases.front()->rectTransform());
  }
}

RectTransform* WindowTitleBar::Target() const {
  return target ? target.get() : AsRect(gameObjectPtr()->transformPtr());
}

RectTransform* WindowTitleBar::Area() const {
  if (dragArea) return dragArea.get();
  RectTransform* top = nullptr;
  // Climbs only while the chain of rect transforms is unbroken, so a rectangle above a plain
  // transform is not considered. The result is null when this object itself has no rect transform.
  for (Transform* t = gameObjectPtr()->transformPtr(); t; t = t->parentPtr()) {
    RectTransform* r = AsRect(t);
    if (!r) break;
    top = r;
  }
  return top;
}

bool WindowTitleBar::WindowMaximized() const { return window && window->isMaximized; }

void WindowTitleBar::OnBeginDrag(PointerEventData& eventData) {
  if (WindowMaximized()) return;
  RectTransform& t = *Ref<RectTransform>(Target());
  RectTransform& area = *Ref<RectTransform>(Area());
  targetStart = t.localPosition();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position(), eventData.pressEventCamera(),
                                                           pointerStart);
}

void WindowTitleBar::OnDrag(PointerEventData& eventData) {
  if (WindowMaximized()) return;
  RectTransform& t = *Ref<RectTransform>(Target());
  RectTransform& area = *Ref<RectTransform>(Area());
  Vector2 point;
  // The offset is taken from the start of the drag, not from the previous event, so a clamped step
  // leaves no error behind. With a target start x of 100, a pointer start of 40 and the pointer
  // now at 65, x becomes 125.
  if (RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position(),
                                                               eventData.pressEventCamera(), point))
    t.set_localPosition(Vector3(targetStart.x + point.x - pointerStart.x, targetStart.y + point.y - pointerStart.y,
                                targetStart.z));
  ClampToArea();
}

void WindowTitleBar::ClampToArea() {
  RectTransform& t = *Ref<RectTransform>(Target());
  RectTransform& area = *Ref<RectTransform>(Area());
  const Rect a = area.rect();
  const Rect r = t.rect();
  Vector3 p = t.localPosition();
  // The limits are positions of the target's origin, not of its edges. An area from -400 to 400
  // and a target rect from -100 to 100 give -300 to 300.
  const float minX = a.xMin() - r.xMin(), maxX = a.xMax() - r.xMax();
  const float minY = a.yMin() - r.yMin(), maxY = a.yMax() - r.yMax();
  if (p.x < minX) p.x = minX;
  else if (p.x > maxX) p.x = maxX;
  if (p.y < minY) p.y = minY;
  else if (p.y > maxY) p.y = maxY;
  t.set_localPosition(p);
}

void WindowTitleBar::OnPointerClick(PointerEventData& eventData) {
  if (doubleClickMaximizes && eventData.clickCount() == 2 && window) window->ToggleMaximize();
}

}  // namespace game
