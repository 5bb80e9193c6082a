/*
 * Measures the view, the content and the current page in the view's local space and moves the
 * content by comparing them. The pointer handlers set the content position and the dragging flag;
 * LateUpdate measures velocity while a drag lasts and uses that same velocity to move the content
 * once it ends. currentPage may change several times during a drag, while lastReportedPage keeps
 * the page last announced until the drag is over. Bounds go stale whenever the content moves or
 * the page changes, so the methods call UpdateBounds before relying on them.
 */
#include "game/desktop/kit/paged_scroll_view.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_math.h"

using namespace engine;

namespace game {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// The threshold is the smallest subnormal float, so practically everything but zero counts; NaN
// does not.
bool NonZero(float v) { return std::fabs(v) > std::numeric_limits<float>::denorm_min(); }

bool LeftButton(const PointerEventData& e) { return e.button() == PointerEventData::InputButton::Left; }

// An index out of range gives null, which GetBounds turns into empty bounds.
RectTransform* PageAt(const std::vector<Ref<RectTransform>>& pages, int page) {
  return page >= 0 && page < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(page)].get() : nullptr;
}
}  // namespace

void PagedScrollView::Declare(Declaration<PagedScrollView>& d) {
  d.Field("content", &PagedScrollView::content)
      .Field("pages", &PagedScrollView::pages)
      .Field("horizontal", &PagedScrollView::horizontal)
      .Field("vertical", &PagedScrollView::vertical)
      .Field("elasticity", &PagedScrollView::elasticity)
      .Field("inertia", &PagedScrollView::inertia)
      .Field("decelerationRate", &PagedScrollView::decelerationRate)
      .Field("scrollSensitivity", &PagedScrollView::scrollSensitivity)
      .Field("onPageChanged", &PagedScrollView::onPageChanged)
      .Field("flexibleWidth", &PagedScrollView::m_FlexibleWidth)
      .ReadOnly("currentPage", &PagedScrollView::currentPage)
      .ReadOnly("lastReportedPage", &PagedScrollView::lastReportedPage)
      .ReadOnly("dragging", &PagedScrollView::dragging)
      .ReadOnly("velocity", &PagedScrollView::velocity)
      .Method("StopMovement", &PagedScrollView::StopMovement);
}

ENGINE_REGISTER(PagedScrollView)

float PagedScrollView::RubberDelta(float overStretching, float viewSize) {
  return scroll::RubberDelta(overStretching, viewSize);
}

// The view is this object's own rect, looked up once and then cached.
RectTransform* PagedScrollView::viewRect() {
  if (!m_ViewRect) m_ViewRect = Ref<RectTransform>(AsRect(transform().get()));
  return m_ViewRect.get();
}

RectTransform* PagedScrollView::ownRect() {
  if (!m_RectTransform) m_RectTransform = GetComponent<RectTransform>();
  return m_RectTransform.get();
}

// One missing entry disqualifies the whole list, so code behind this check can rely on each page
// being set.
bool PagedScrollView::HasPages() const {
  if (pages.empty()) return false;
  for (const auto& p : pages)
    if (!p) return false;
  return true;
}

bool PagedScrollView::IsActive() const { return isActiveAndEnabled() && content && HasPages(); }

int PagedScrollView::ClampPage(int page) const {
  // The upper limit comes first so that an empty list, whose last index is -1, still ends at 0.
  // With three pages, 5 becomes 2 and -1 becomes 0.
  if (page > static_cast<int>(pages.size()) - 1) page = static_cast<int>(pages.size()) - 1;
  return page < 0 ? 0 : page;
}

Bounds PagedScrollView::ViewRectBounds() {
  RectTransform* view = viewRect();
  if (!view) return Bounds();
  const Rect r = view->rect();
  return Bounds(Vector3(r.x() + r.width() / 2, r.y() + r.height() / 2, 0), Vector3(r.width(), r.height(), 0));
}

Bounds PagedScrollView::GetBounds(RectTransform* target) {
  RectTransform* view = viewRect();
  if (!content || !target || !view) return Bounds();
  m_Corners = target->GetWorldCorners();
  // World corners are brought into the view's local space so that the results can be compared
  // directly with viewBounds, whatever the scale or rotation.
  const Matrix4x4 toView = view->worldToLocalMatrix();
  // Starting from the opposite extremes makes the first corner replace both limits.
  const float big = std::numeric_limits<float>::max();
  Vector3 mn(big, big, big), mx(-big, -big, -big);
  for (const Vector3& c : m_Corners) {
    const Vector3 p = toView.MultiplyPoint3x4(c);
    mn = Vector3::Min(mn, p);
    mx = Vector3::Max(mx, p);
  }
  Bounds b;
  b.set_center((mn + mx) * 0.5f);
  b.set_extents((mx - mn) * 0.5f);
  return b;
}

void PagedScrollView::UpdateBounds() {
  viewBounds = ViewRectBounds();
  contentBounds = GetBounds(content.get());
  pageBounds = GetBounds(PageAt(pages, currentPage));
  if (!content) return;
  Vector3 size = contentBounds.size(), centre = contentBounds.center();
  // Only the content bounds are adjusted here; pageBounds stays as measured, since LateUpdate
  // aligns the real page with the view.
  scroll::GrowToView(centre, size, viewBounds.size(), content->pivot());
  contentBounds.set_center(centre);
  contentBounds.set_size(size);
}

void PagedScrollView::UpdatePrevData() {
  m_PrevPosition = content ? content->anchoredPosition() : Vector2::zero();
  m_PrevViewBounds = viewBounds;
  m_PrevContentBounds = contentBounds;
  m_PrevContentBounds2 = contentBounds;
}

// Returns the move that would close the gap between the view and the bounds once delta is applied,
// or zero on an axis where the bounds cover the view. With a view from 0 to 100 and bounds from
// -20 to 80, a delta of -10 gives -30 to 70 and so an offset of 30. If both sides show a gap, the
// left edge wins horizontally and the top edge vertically.
Vector2 PagedScrollView::CalculateOffset(const Bounds& bounds, const Vector2& delta) const {
  Vector2 offset;
  Vector3 mn = bounds.min(), mx = bounds.max();
  const Vector3 vmin = viewBounds.min(), vmax = viewBounds.max();
  if (horizontal) {
    mn.x += delta.x;
    mx.x += delta.x;
    if (mn.x > vmin.x) offset.x = vmin.x - mn.x;
    else if (vmax.x > mx.x) offset.x = vmax.x - mx.x;
  }
  if (vertical) {
    mn.y += delta.y;
    mx.y += delta.y;
    if (vmax.y > mx.y) offset.y = vmax.y - mx.y;
    else if (mn.y > vmin.y) offset.y = vmin.y - mn.y;
  }
  return offset;
}

void PagedScrollView::SetContentAnchoredPosition(Vector2 position) {
  if (!content) return;
  const Vector2 now = content->anchoredPosition();
  // A locked axis keeps its present coordinate, so callers may pass a full position without
  // checking the directions.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) {
    content->set_anchoredPosition(position);
    UpdateBounds();
  }
}

void PagedScrollView::StepPageByOffset(Vector2 offset) {
  int page = currentPage;
  const Vector3 e = viewBounds.extents();
  if (horizontal) {
    // A positive x offset means the page has moved left. In a view 100 wide the limit is 50, so a
    // page dragged 60 to the left gives 60 and selects the next page.
    if (offset.x > e.x) page = ClampPage(page + 1);
    else if (-offset.x > e.x) page = ClampPage(page - 1);
  }
  if (vertical) {
    // Vertically the signs are reversed: later pages lie below, so a page dragged up gives a
    // negative offset and steps forward.
    if (-offset.y > e.y) page = ClampPage(page + 1);
    else if (offset.y > e.y) page = ClampPage(page - 1);
  }
  currentPage = page;
}

void PagedScrollView::SetDirty() {
  if (!IsActive()) return;
  if (RectTransform* r = ownRect()) LayoutRebuilder::MarkLayoutForRebuild(*r);
}

void PagedScrollView::SetDirtyCaching() {
  if (!IsActive()) return;
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*this);
  SetDirty();
}

void PagedScrollView::OnEnable() {
  if (!HasPages()) {
    Debug::LogError("PagedScrollView: the view has no pages (or a missing page), which is not supported", this);
    return;
  }
  currentPage = ClampPage(currentPage);
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*this);
}

void PagedScrollView::OnDisable() {
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(*this);
  m_Tracker.Clear();
  velocity = Vector2::zero();
  if (RectTransform* r = ownRect()) LayoutRebuilder::MarkLayoutForRebuild(*r);
}

void PagedScrollView::Rebuild(CanvasUpdate executing) {
  // Sizes are final only after layout, so earlier stages are ignored. Saving the previous data
  // here also keeps the layout's own shift out of the next velocity measurement.
  if (executing != CanvasUpdate::PostLayout) return;
  UpdateBounds();
  UpdatePrevData();
  hasRebuiltLayout = true;
}

void PagedScrollView::SetLayoutVertical() {
  viewBounds = ViewRectBounds();
  contentBounds = GetBounds(content.get());
  pageBounds = GetBounds(PageAt(pages, currentPage));
}

void PagedScrollView::EnsureLayout() {
  if (hasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout()) Canvas::ForceUpdateCanvases();
}

void PagedScrollView::OnInitializePotentialDrag(PointerEventData& eventData) {
  // Pressing the button stops a glide at once, before any drag is recognised.
  if (LeftButton(eventData)) velocity = Vector2::zero();
}

void PagedScrollView::OnBeginDrag(PointerEventData& eventData) {
  if (!LeftButton(eventData) || !IsActive()) return;
  UpdateBounds();
  m_PointerStartLocalCursor = Vector2::zero();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), eventData.position(),
                                                           eventData.pressEventCamera(), m_PointerStartLocalCursor);
  // OnDrag works from this position and the start cursor rather than adding up steps, so rounding
  // errors do not accumulate.
  m_ContentStartPosition = content->anchoredPosition();
  dragging = true;
}

void PagedScrollView::OnDrag(PointerEventData& eventData) {
  if (!LeftButton(eventData) || !IsActive()) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), eventData.position(),
                                                                eventData.pressEventCamera(), local))
    return;
  UpdateBounds();
  Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
  const Vector2 offset = CalculateOffset(contentBounds, position - content->anchoredPosition());
  // The offset first puts the content back at its edge, then the rubber delta lets part of the
  // pull through. In a view 100 wide, a pull 40 past the left edge gives an offset of -40 and a
  // rubber delta of about -18, so the content ends up about 18 past the edge.
  position += offset;
  if (NonZero(offset.x)) position.x -= RubberDelta(offset.x, viewBounds.size().x);
  if (NonZero(offset.y)) position.y -= RubberDelta(offset.y, viewBounds.size().y);
  SetContentAnchoredPosition(position);
}

void PagedScrollView::OnEndDrag(PointerEventData& eventData) {
  if (!LeftButton(eventData)) return;
  // Cleared before the page check so that a drag also ends when a page has gone missing.
  dragging = false;
  if (!HasPages()) return;
  // A fling steps from the page held before the drag; a vertical result wins.
  const Vector3 e = viewBounds.extents();
  if (horizontal) {
    // Twice the extent is one full view size, so a view 100 wide needs more than 100 units per
    // second. Counting from lastReportedPage prevents a double step: if the drag already went from
    // page 0 to 1, a fling still ends on 1.
    if (-velocity.x > 2 * e.x) currentPage = ClampPage(lastReportedPage + 1);
    else if (velocity.x > 2 * e.x) currentPage = ClampPage(lastReportedPage - 1);
  }
  if (vertical) {
    if (velocity.y > 2 * e.y) currentPage = ClampPage(lastReportedPage + 1);
    else if (-velocity.y > 2 * e.y) currentPage = ClampPage(lastReportedPage - 1);
  }
}

void PagedScrollView::OnScroll(PointerEventData& eventData) {
  if (!IsActive()) return;
  EnsureLayout();
  UpdateBounds();
  const Vector2 delta = scroll::WheelMove(eventData.scrollDelta(), horizontal, vertical);
  SetContentAnchoredPosition(content->anchoredPosition() + delta * scrollSensitivity);
  UpdateBounds();
}

void PagedScrollView::LateUpdate() {
  if (!content || !HasPages()) return;
  EnsureLayout();
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  // With no delta this is the distance the current page still has to travel to fill the view.
  const Vector2 offset = CalculateOffset(pageBounds, Vector2::zero());
  if (!dragging && (offset != Vector2::zero() || velocity != Vector2::zero())) {
    const Vector2 anchored = content->anchoredPosition();
    Vector2 position = anchored;
    for (int axis = 0; axis < 2; ++axis) {
      const float from = axis == 0 ? anchored.x : anchored.y;
      const float by = axis == 0 ? offset.x : offset.y;
      float& speed = At(velocity, axis);
      if (NonZero(by)) {
        // SmoothDamp reads and updates the axis speed by reference, so the pull towards the page
        // takes over smoothly from the speed of the drag.
        At(position, axis) =
            Mathf::SmoothDamp(from, from + by, speed, elasticity, std::numeric_limits<float>::infinity(), dt);
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, 13.5% of the
        // speed is left after one second. Speeds below 1 are cut to 0, since the decay alone would
        // hardly ever get there.
        speed *= std::pow(decelerationRate, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (velocity != Vector2::zero()) SetContentAnchoredPosition(position);
  }
  // No time passed (a paused unscaled clock): no velocity can be measured.
  if (dragging && inertia && dt > 0.0f) {
    const Vector2 fresh = (content->anchoredPosition() - m_PrevPosition) / dt;
    // Blending evens out jerky pointer input; a frame of 0.02 seconds takes 20% of the fresh
    // value, and frames of 0.1 seconds or longer take all of it.
    velocity = Vector2::Lerp(velocity, fresh, Mathf::Clamp01(dt * 10));
  }
  // The offset still belongs to the page measured at the top of this update; pageBounds follows
  // the new page at the next UpdateBounds.
  if (dragging && velocity != Vector2::zero()) StepPageByOffset(offset);
  if (!dragging && currentPage != lastReportedPage) {
    // Listeners run before lastReportedPage is updated, so during the event it still holds the
    // page being left.
    onPageChanged.Invoke(currentPage);
    lastReportedPage = currentPage;
  }
  // This has to stay after the velocity measurement, which needs the position from the previous
  // update.
  if (!(viewBounds == m_PrevViewBounds) || !(contentBounds == m_PrevContentBounds) ||
      !(contentBounds == m_PrevContentBounds2) || content->anchoredPosition() != m_PrevPosition)
    UpdatePrevData();
}

}  // namespace game
