#pragma once
// The title bar of a window: drags the window inside an area and toggles maximise on a
// double click.
#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace game {

class AppWindow;

class WindowTitleBar : public engine::MonoBehaviour,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler,
                       public engine::IPointerClickHandler {
  ENGINE_OBJECT(WindowTitleBar, engine::MonoBehaviour)

 public:
  engine::Ref<engine::RectTransform> dragArea;
  engine::Ref<engine::RectTransform> target;
  bool doubleClickMaximizes = true;
  bool useParentAsArea = false;
  engine::Vector2 pointerStart;
  engine::Vector3 targetStart;
  engine::Ref<AppWindow> window;
  // Raised when a drag of the bar ends (a widget keeps its place then).
  engine::UnityEvent<> onDragEnded;

  void Start() override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  // Pulls the target back inside the area wherever it fits.
  void ClampToArea();

  // The rect that moves, and the area it moves in.
  engine::RectTransform* Target() const;
  engine::RectTransform* Area() const;

  static void Declare(engine::Declaration<WindowTitleBar>& d);

 private:
  bool WindowMaximized() const;
};

}  // namespace game
