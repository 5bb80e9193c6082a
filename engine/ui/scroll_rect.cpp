/*
 * Scrolls a content rect inside a view by drag, wheel, scrollbar or inertia. Input handlers and
 * LateUpdate() refresh both bounds in the view's space, ask CalculateOffset() how far the content
 * has left an edge, and move it through SetContentAnchoredPosition(). Scrollbars and normalized
 * positions go through SetNormalizedPosition() instead. LateUpdate() also springs or glides the
 * content, then updates the bars and raises the change event if anything differs from the last
 * recorded state. Bounds are cached, so they must be refreshed before they are read.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_math.h"

namespace engine {

namespace {
// Returns a reference so that one axis can be assigned in place.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

bool SameBounds(const Bounds& a, const Bounds& b) { return a.center() == b.center() && a.size() == b.size(); }
}  // namespace

void ScrollRect::Declare(Declaration<ScrollRect>& d) {
  d.Field("content", &ScrollRect::m_Content)
      .Field("horizontal", &ScrollRect::m_Horizontal)
      .Field("vertical", &ScrollRect::m_Vertical)
      .Field("movementType", &ScrollRect::m_MovementType)
      .Field("elasticity", &ScrollRect::m_Elasticity)
      .Field("inertia", &ScrollRect::m_Inertia)
      .Field("decelerationRate", &ScrollRect::m_DecelerationRate)
      .Field("scrollSensitivity", &ScrollRect::m_ScrollSensitivity)
      .Field("viewport", &ScrollRect::m_Viewport)
      .Field("horizontalScrollbar", &ScrollRect::m_HorizontalScrollbar)
      .Field("verticalScrollbar", &ScrollRect::m_VerticalScrollbar)
      .Field("onValueChanged", &ScrollRect::m_OnValueChanged)
      .Method("set_horizontalNormalizedPosition", &ScrollRect::set_horizontalNormalizedPosition)
      .Method("set_verticalNormalizedPosition", &ScrollRect::set_verticalNormalizedPosition)
      .Method("StopMovement", &ScrollRect::StopMovement);
}

ENGINE_REGISTER(ScrollRect)

RectTransform* ScrollRect::viewRect() const {
  // Null when no viewport is set and the object has a plain transform.
  return m_Viewport ? m_Viewport.get() : AsRect(gameObjectPtr()->transformPtr());
}

// The content's corners in the view's space, grown to the view where it is smaller.
void ScrollRect::UpdateBounds() const {
  // Without a view the previous bounds stay as they are.
  RectTransform* view = viewRect();
  if (!view) return;
  const Rect vr = view->rect();
  m_ViewBounds = Bounds(Vector3(vr.center().x, vr.center().y, 0), Vector3(vr.width(), vr.height(), 0));
  if (!m_Content) {
    m_ContentBounds = Bounds();
    return;
  }
  Matrix4x4 toView = view->worldToLocalMatrix();
  Vector3 mn(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0);
  Vector3 mx(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0);
  // All four corners are needed, since a rotated content's box in view space may be bounded by any
  // of them.
  for (const Vector3& c : m_Content->GetWorldCorners()) {
    Vector3 p = toView.MultiplyPoint3x4(c);
    mn = Vector3(std::fmin(mn.x, p.x), std::fmin(mn.y, p.y), 0);
    mx = Vector3(std::fmax(mx.x, p.x), std::fmax(mx.y, p.y), 0);
  }
  Vector3 size = mx - mn;
  Vector3 centre = (mn + mx) * 0.5f;
  // Content 100 wide spanning -50 to 50 with pivot 0 in a view of 200 becomes -50 to 150, so its
  // left edge stays put.
  scroll::GrowToView(centre, size, m_ViewBounds.size(), m_Content->pivot());
  m_ContentBounds = Bounds(centre, size);
}

// Returns the correction that closes the gap left at an edge once the content has moved by
// `delta`, or 0 on an axis without a gap or with scrolling off. View -100 to 100, content -100 to
// 300 and delta 30 put the content's left at -70, so the offset is -30. Gaps under 0.001 are
// ignored as rounding.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset;
  if (m_MovementType == MovementType::Unrestricted) return offset;
  Vector2 mn(m_ContentBounds.min().x, m_ContentBounds.min().y);
  Vector2 mx(m_ContentBounds.max().x, m_ContentBounds.max().y);
  const Vector3 vmin = m_ViewBounds.min(), vmax = m_ViewBounds.max();
  if (m_Horizontal) {
    mn.x += delta.x;
    mx.x += delta.x;
    const float maxOffset = vmax.x - mx.x, minOffset = vmin.x - mn.x;
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (m_Vertical) {
    mn.y += delta.y;
    mx.y += delta.y;
    const float maxOffset = vmax.y - mx.y, minOffset = vmin.y - mn.y;
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

// Axes that do not scroll keep their present value. m_Content is used unchecked, so callers have
// to make sure it is set.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  const Vector2 now = m_Content->anchoredPosition();
  if (!m_Horizontal) position.x = now.x;
  if (!m_Vertical) position.y = now.y;
  if (position != now) {
    m_Content->set_anchoredPosition(position);
    UpdateBounds();
  }
}

float ScrollRect::horizontalNormalizedPosition() const {
  UpdateBounds();
  const float cs = m_ContentBounds.size().x, vs = m_ViewBounds.size().x;
  // Content that fits has no range to divide by, so the result is just 0 or 1.
  if (cs <= vs || Mathf::Approximately(cs, vs)) return m_ViewBounds.min().x > m_ContentBounds.min().x ? 1.0f : 0.0f;
  // View -100 to 100 and content -250 to 350 give 150 / 400 = 0.375. Content pulled past an edge
  // gives a value outside 0 to 1.
  return (m_ViewBounds.min().x - m_ContentBounds.min().x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() const {
  UpdateBounds();
  const float cs = m_ContentBounds.size().y, vs = m_ViewBounds.size().y;
  if (cs <= vs || Mathf::Approximately(cs, vs)) return m_ViewBounds.min().y > m_ContentBounds.min().y ? 1.0f : 0.0f;
  // 0 shows the bottom of the content and 1 the top.
  return (m_ViewBounds.min().y - m_ContentBounds.min().y) / (cs - vs);
}

void ScrollRect::set_normalizedPosition(const Vector2& v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

// Inverts the normalized position. With view -100 to 100, content -250 to 350 and value 0.5, 400
// is hidden, the content's minimum belongs at -100 - 200 = -300, and the local position moves by
// -50. The value is not clamped.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (!m_Content) return;
  UpdateBounds();
  const float hidden = At(m_ContentBounds.size(), axis) - At(m_ViewBounds.size(), axis);
  const float contentMin = At(m_ViewBounds.min(), axis) - value * hidden;
  Vector3 local = m_Content->localPosition();
  const float target = (axis == 0 ? local.x : local.y) + contentMin - At(m_ContentBounds.min(), axis);
  float& current = axis == 0 ? local.x : local.y;
  // Moves of 0.01 or less are dropped and leave the velocity alone; a real move clears it, so that
  // inertia does not carry the content away from the requested place.
  if (std::fabs(current - target) > 0.01f) {
    current = target;
    m_Content->set_localPosition(local);
    At(m_Velocity, axis) = 0.0f;
    UpdateBounds();
  }
}

namespace {
// Keyed by the view and the axis, so that only this view's listener comes off again.
Delegate<float> Follow(ScrollRect* view, int axis) {
  Ref<ScrollRect> self(view);
  // A std::function cannot be compared, so removal relies on the key given after it. The axis is
  // part of the key because one bar may serve both axes.
  return Delegate<float>(std::function<void(float)>([self, axis](float v) {
                           if (!self) return;
                           if (axis == 0) self->set_horizontalNormalizedPosition(v);
                           else self->set_verticalNormalizedPosition(v);
                         }),
                         view, axis + 1);
}
}  // namespace

// The old listener comes off before the new one goes on, so setting the same bar again does not
// subscribe twice.
void ScrollRect::set_horizontalScrollbar(const Ref<Scrollbar>& s) {
  if (m_HorizontalScrollbar) m_HorizontalScrollbar->onValueChanged().RemoveListener(Follow(this, 0));
  m_HorizontalScrollbar = s;
  if (s && m_Horizontal && isActiveAndEnabled()) s->onValueChanged().AddListener(Follow(this, 0));
  m_HasPrev = false;  // the bar takes the position at the next LateUpdate
}

void ScrollRect::set_verticalScrollbar(const Ref<Scrollbar>& s) {
  if (m_VerticalScrollbar) m_VerticalScrollbar->onValueChanged().RemoveListener(Follow(this, 1));
  m_VerticalScrollbar = s;
  if (s && m_Vertical && isActiveAndEnabled()) s->onValueChanged().AddListener(Follow(this, 1));
  m_HasPrev = false;
}

void ScrollRect::OnEnable() {
  // Listeners are on while enabled (set again from the fields, so bars wired in data work).
  set_horizontalScrollbar(Ref<Scrollbar>(m_HorizontalScrollbar));
  // The temporary Ref keeps the argument from referring to the very field the setter overwrites.
  set_verticalScrollbar(Ref<Scrollbar>(m_VerticalScrollbar));
}

// The bars stay in their fields, which OnEnable() needs to subscribe again.
void ScrollRect::OnDisable() {
  if (m_HorizontalScrollbar) m_HorizontalScrollbar->onValueChanged().RemoveListener(Follow(this, 0));
  if (m_VerticalScrollbar) m_VerticalScrollbar->onValueChanged().RemoveListener(Follow(this, 1));
  m_Dragging = false;
  m_Scrolling = false;
  m_Velocity = Vector2::zero();
}

// Pressing stops a gliding content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button() == PointerEventData::InputButton::Left) m_Velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button() != PointerEventData::InputButton::Left || !Active()) return;
  UpdateBounds();
  m_PointerStartLocalCursor = Vector2::zero();
  // The result can be ignored: on a miss the start cursor stays zero.
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), eventData.position(),
                                                           eventData.pressEventCamera(), m_PointerStartLocalCursor);
  m_ContentStartPosition = m_Content->anchoredPosition();
  m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!m_Dragging || eventData.button() != PointerEventData::InputButton::Left || !Active()) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), eventData.position(),
                                                                eventData.pressEventCamera(), local))
    return;
  UpdateBounds();
  // Measured from the start of the drag instead of the last event, so rounding and edge
  // corrections do not add up.
  Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
  // The bounds describe the current position, so the delta has to be relative to that and not to
  // the drag's start.
  const Vector2 offset = CalculateOffset(position - m_Content->anchoredPosition());
  position = position + offset;
  // The offset first puts the content at the edge, then part of the pull is given back. In a view
  // of 200, a pull 100 past the edge shows as (1 - 1 / 1.275) * 200, about 43.
  if (m_MovementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= scroll::RubberDelta(offset.x, m_ViewBounds.size().x);
    if (offset.y != 0) position.y -= scroll::RubberDelta(offset.y, m_ViewBounds.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button() == PointerEventData::InputButton::Left) m_Dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!Active()) return;
  UpdateBounds();
  const Vector2 delta = scroll::WheelMove(data.scrollDelta(), m_Horizontal, m_Vertical);
  if (data.IsScrolling()) m_Scrolling = true;
  Vector2 position = m_Content->anchoredPosition() + delta * m_ScrollSensitivity;
  // Elastic content may pass the edge here; LateUpdate() pulls it back.
  if (m_MovementType == MovementType::Clamped) position = position + CalculateOffset(position - m_Content->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

// The handle shrinks while content is past an edge: view 200, content 400 and offset 50 give 150 /
// 400 = 0.375 instead of 0.5.
void ScrollRect::UpdateScrollbars(const Vector2& offset) {
  if (m_HorizontalScrollbar) {
    const float cs = m_ContentBounds.size().x;
    m_HorizontalScrollbar->set_size(cs > 0 ? Mathf::Clamp01((m_ViewBounds.size().x - std::fabs(offset.x)) / cs) : 1.0f);
    // Notifying would come back through Follow() and could clear the velocity.
    m_HorizontalScrollbar->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
  if (m_VerticalScrollbar) {
    const float cs = m_ContentBounds.size().y;
    m_VerticalScrollbar->set_size(cs > 0 ? Mathf::Clamp01((m_ViewBounds.size().y - std::fabs(offset.y)) / cs) : 1.0f);
    m_VerticalScrollbar->SetValueWithoutNotify(verticalNormalizedPosition());
  }
}

void ScrollRect::LateUpdate() {
  if (!m_Content) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2::zero());
  // A zero step would divide by zero in the drag velocity below.
  if (dt > 0.0f) {
    if (!m_Dragging && (offset != Vector2::zero() || m_Velocity != Vector2::zero())) {
      Vector2 position = m_Content->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        // Comes before the inertia test, so elastic content returns to its edge even with inertia
        // off.
        if (m_MovementType == MovementType::Elastic && At(offset, axis) != 0) {
          float speed = At(m_Velocity, axis);
          // Wheel input in this frame makes the spring three times slower, so it works less
          // against the wheel.
          const float smoothTime = m_Scrolling ? m_Elasticity * 3.0f : m_Elasticity;
          const float from = At(m_Content->anchoredPosition(), axis);
          At(position, axis) = Mathf::SmoothDamp(from, from + At(offset, axis), speed, smoothTime,
                                                 std::numeric_limits<float>::infinity(), dt);
          if (std::fabs(speed) < 1) speed = 0;
          At(m_Velocity, axis) = speed;
        } else if (m_Inertia) {
          // The rate is the share of velocity left after one second: rate 0.25 and dt 0.5 halve
          // 1000 to 500, which then moves the content by 250. Speeds below 1 become 0, so the
          // glide ends.
          At(m_Velocity, axis) *= std::pow(m_DecelerationRate, dt);
          if (std::fabs(At(m_Velocity, axis)) < 1) At(m_Velocity, axis) = 0;
          At(position, axis) += At(m_Velocity, axis) * dt;
        } else {
          At(m_Velocity, axis) = 0;
        }
      }
      if (m_MovementType == MovementType::Clamped) {
        // Clamps the new position before it is applied, so a glide stops at the edge.
        offset = CalculateOffset(position - m_Content->anchoredPosition());
        position = position + offset;
      }
      SetContentAnchoredPosition(position);
    }
    if (m_Dragging && m_Inertia) {
      const Vector2 fresh = (m_Content->anchoredPosition() - m_PrevPosition) * (1.0f / dt);
      // Blends in part of the latest drag speed, 20% at dt 0.02, so one uneven frame does not
      // decide the glide after release.
      m_Velocity = Vector2::Lerp(m_Velocity, fresh, dt * 10);
    }
  }
  // Taken before the event is raised, so content moved by a listener counts as a change at the
  // next LateUpdate().
  const Vector2 now = m_Content->anchoredPosition();
  if (!m_HasPrev || !SameBounds(m_ViewBounds, m_PrevViewBounds) || !SameBounds(m_ContentBounds, m_PrevContentBounds) ||
      now != m_PrevPosition) {
    UpdateScrollbars(offset);
    m_OnValueChanged.Invoke(normalizedPosition());
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
    m_PrevPosition = now;
    m_HasPrev = true;
  }
  // The wheel flag lasts for one LateUpdate() only.
  m_Scrolling = false;
}

}  // namespace engine
