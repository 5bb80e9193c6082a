/*
 * Moves a window with the pointer, keeps it inside an area and passes a double click on to the
 * window. The start of a drag records where target and pointer were, and each later event places
 * the target from those two values and then clamps it. A maximised window ignores the drag steps,
 * but a double click still reaches it so that it can be restored.
 */
#include "game/desktop/shell/window_title_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/kit/rect_drag.h"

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
      .Field("onDragEnded", &WindowTitleBar::onDragEnded)
      .Method("ClampToArea", &WindowTitleBar::ClampToArea);
}

ENGINE_REGISTER(WindowTitleBar)

void WindowTitleBar::Start() {
  // An area set beforehand, in the scene or by WidgetList, takes precedence over both choices
  // below.
  if (dragArea) return;
  if (useParentAsArea) {
    dragArea = Ref<RectTransform>(AsRect(transform()->parentPtr()));
  } else {
    auto canvases = FindObjectsOfType<Canvas>();
    if (!canvases.empty()) dragArea = Ref<RectTransform>(canvases.front()->rectTransform());
  }
}

RectTransform* WindowTitleBar::Target() const {
  return target ? target.get() : AsRect(gameObjectPtr()->transformPtr());
}

// Without a dragArea, climbs from the bar through an unbroken chain of rects and returns the
// topmost. For bar, window, canvas and then a plain transform, that is the canvas.
RectTransform* WindowTitleBar::Area() const {
  if (dragArea) return dragArea.get();
  RectTransform* top = nullptr;
  for (Transform* t = gameObjectPtr()->transformPtr(); t; t = t->parentPtr()) {
    RectTransform* r = AsRect(t);
    if (!r) break;
    top = r;
  }
  return top;
}

// A bar with no window counts as not maximised, so it can still be dragged.
bool WindowTitleBar::WindowMaximized() const { return window && window->isMaximized; }

void WindowTitleBar::OnBeginDrag(PointerEventData& eventData) {
  if (WindowMaximized()) return;
  RectDrag::Begin(*Ref<RectTransform>(Target()), *Ref<RectTransform>(Area()), eventData, targetStart, pointerStart);
}

void WindowTitleBar::OnDrag(PointerEventData& eventData) {
  if (WindowMaximized()) return;
  RectDrag::Follow(*Ref<RectTransform>(Target()), *Ref<RectTransform>(Area()), eventData, targetStart, pointerStart);
  ClampToArea();
}

void WindowTitleBar::OnEndDrag(PointerEventData&) {
  if (!WindowMaximized()) onDragEnded.Invoke();
}

void WindowTitleBar::ClampToArea() { RectDrag::ClampInside(*Ref<RectTransform>(Target()), *Ref<RectTransform>(Area())); }

void WindowTitleBar::OnPointerClick(PointerEventData& eventData) {
  // Testing for exactly 2 means a third quick click, counted as 3, does not toggle the window
  // back.
  if (doubleClickMaximizes && eventData.clickCount() == 2 && window) window->ToggleMaximize();
}

}  // namespace game
