#pragma once
// A drag-and-wheel scroll area whose content snaps to one of its pages. A drag moves the
// content (with rubber-band resistance past the content's edges); released, the content
// glides with inertia and is pulled over `elasticity` seconds until the current page fills
// the view. The page changes during a drag once the page is pulled more than half a view
// away, and at the end of a fling faster than a view width a second; the page event
// fires in the first late update without a drag after a change. Motion runs in
// LateUpdate on unscaled time, so it goes on while the game is paused.
//
// A view without pages (or with a missing page) is not supported: enabling it logs one
// error, and it then does nothing.
#include <array>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/math/bounds.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/driven_rect_transform_tracker.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace game {

class PagedScrollView : public engine::MonoBehaviour,
                        public engine::IInitializePotentialDragHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IScrollHandler,
                        public engine::ICanvasElement,
                        public engine::ILayoutElement,
                        public engine::ILayoutGroup {
  ENGINE_OBJECT(PagedScrollView, engine::MonoBehaviour)

 public:
  using ScrollPageEvent = engine::UnityEvent<int>;

  engine::Ref<engine::RectTransform> content;
  std::vector<engine::Ref<engine::RectTransform>> pages;
  bool horizontal = true;
  bool vertical = true;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  ScrollPageEvent onPageChanged;

  engine::Vector2 velocity;
  bool dragging = false;
  engine::Bounds viewBounds, contentBounds, pageBounds;
  bool hasRebuiltLayout = false;
  int lastReportedPage = 0;
  int currentPage = 0;

  // (1 - 1 / (|over| * 0.55 / view + 1)) * view, with the sign of `overStretching`
  // (+ for 0): how far a pull of `overStretching` past an edge moves the content.
  static float RubberDelta(float overStretching, float viewSize);

  bool IsActive() const;
  virtual void SetContentAnchoredPosition(engine::Vector2 position);
  void StopMovement() { velocity = engine::Vector2::zero(); }
  // Steps the current page by an offset that would bring the page into view.
  void StepPageByOffset(engine::Vector2 offset);
  void SetDirty();
  void SetDirtyCaching();

  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnScroll(engine::PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Canvas element: the post-layout stage takes the laid-out bounds.
  void Rebuild(engine::CanvasUpdate executing) override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}

  // Layout element: no say in any size but the flexible width.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return -1.0f; }
  float preferredWidth() const override { return -1.0f; }
  float flexibleWidth() const override { return m_FlexibleWidth; }
  void set_flexibleWidth(float v) { m_FlexibleWidth = v; }
  float minHeight() const override { return -1.0f; }
  float preferredHeight() const override { return -1.0f; }
  float flexibleHeight() const override { return -1.0f; }
  int layoutPriority() const override { return -1; }

  // Layout controller.
  void SetLayoutHorizontal() override { m_Tracker.Clear(); }
  void SetLayoutVertical() override;

  static void Declare(engine::Declaration<PagedScrollView>& d);

 private:
  engine::RectTransform* viewRect();
  engine::RectTransform* ownRect();
  bool HasPages() const;
  engine::Bounds ViewRectBounds();
  engine::Bounds GetBounds(engine::RectTransform* target);
  void UpdateBounds();
  void UpdatePrevData();
  engine::Vector2 CalculateOffset(const engine::Bounds& bounds, const engine::Vector2& delta) const;
  void EnsureLayout();
  int ClampPage(int page) const;

  engine::Vector2 m_PointerStartLocalCursor;
  engine::Vector2 m_ContentStartPosition;
  engine::Ref<engine::RectTransform> m_ViewRect;
  engine::Ref<engine::RectTransform> m_RectTransform;
  engine::Bounds m_PrevViewBounds, m_PrevContentBounds, m_PrevContentBounds2;
  engine::Vector2 m_PrevPosition;
  engine::DrivenRectTransformTracker m_Tracker;
  float m_FlexibleWidth = -1.0f;
  std::array<engine::Vector3, 4> m_Corners{};
};

}  // namespace game
