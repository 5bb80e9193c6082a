/*
 * Declares a scroller whose wheel, drag and frame handlers are separate entry points over one set
 * of state: velocity, drag start, bounds and the previous-frame record. Scripts can move the
 * content through the normalized position, where the two per-axis setters share
 * SetNormalizedPosition, or through the velocity. Most other setters only store their value, so a
 * change to a setting moves nothing by itself at the moment of the call.
 */
#pragma once
// A view that scrolls its content rect inside a viewport by dragging and by the wheel,
// with the engine's movement types: Unrestricted, Elastic (pulled back over
// `elasticity` seconds, with rubber-band resistance while dragged past the edge) and
// Clamped; inertia carries a released drag on, slowed by decelerationRate per second.
// Movement runs in LateUpdate on unscaled time. Scrollbars follow the position and move
// it when dragged.
#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/math/bounds.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace engine {

class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  ENGINE_OBJECT(ScrollRect, MonoBehaviour)

 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content() const { return m_Content; }
  // Swaps the reference only. Velocity, the cached bounds and the previous-frame record keep what
  // they held for the old content.
  void set_content(const Ref<RectTransform>& c) { m_Content = c; }
  bool horizontal() const { return m_Horizontal; }
  void set_horizontal(bool v) { m_Horizontal = v; }
  bool vertical() const { return m_Vertical; }
  void set_vertical(bool v) { m_Vertical = v; }
  MovementType movementType() const { return m_MovementType; }
  // Does not move the content or touch the velocity, even when the new type is stricter than the
  // old one.
  void set_movementType(MovementType m) { m_MovementType = m; }
  float elasticity() const { return m_Elasticity; }
  void set_elasticity(float v) { m_Elasticity = v; }
  bool inertia() const { return m_Inertia; }
  void set_inertia(bool v) { m_Inertia = v; }
  float decelerationRate() const { return m_DecelerationRate; }
  void set_decelerationRate(float v) { m_DecelerationRate = v; }
  float scrollSensitivity() const { return m_ScrollSensitivity; }
  void set_scrollSensitivity(float v) { m_ScrollSensitivity = v; }
  Ref<RectTransform> viewport() const { return m_Viewport; }
  void set_viewport(const Ref<RectTransform>& v) { m_Viewport = v; }
  Ref<Scrollbar> horizontalScrollbar() const { return m_HorizontalScrollbar; }
  void set_horizontalScrollbar(const Ref<Scrollbar>& s);
  Ref<Scrollbar> verticalScrollbar() const { return m_VerticalScrollbar; }
  void set_verticalScrollbar(const Ref<Scrollbar>& s);
  UnityEvent<Vector2>& onValueChanged() { return m_OnValueChanged; }

  Vector2 velocity() const { return m_Velocity; }
  // Stored as given: it is neither limited here nor checked against m_Inertia or the enabled axes.
  void set_velocity(const Vector2& v) { m_Velocity = v; }
  // 0 shows the content's left (bottom) end, 1 its right (top) end.
  Vector2 normalizedPosition() const { return Vector2(horizontalNormalizedPosition(), verticalNormalizedPosition()); }
  void set_normalizedPosition(const Vector2& v);
  float horizontalNormalizedPosition() const;
  // Axis 0 is x and axis 1 is y, the same numbering that SetNormalizedPosition takes for both
  // setters.
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  // Clears the velocity alone. A drag in progress keeps its m_Dragging flag and its start
  // positions.
  void StopMovement() { m_Velocity = Vector2::zero(); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  static void Declare(Declaration<ScrollRect>& d);

 private:
  RectTransform* viewRect() const;
  // Const although it refreshes state, which is possible because the bounds it works on are
  // mutable. Const getters can therefore call it too.
  void UpdateBounds() const;
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPosition(float value, int axis);
  void UpdateScrollbars(const Vector2& offset);
  // Needs an enabled component on an active object and a content rect, so code behind this test
  // can dereference m_Content.
  bool Active() const { return isActiveAndEnabled() && static_cast<bool>(m_Content); }

  Ref<RectTransform> m_Content;
  bool m_Horizontal = true;
  bool m_Vertical = true;
  MovementType m_MovementType = MovementType::Elastic;
  float m_Elasticity = 0.1f;
  bool m_Inertia = true;
  float m_DecelerationRate = 0.135f;
  float m_ScrollSensitivity = 1.0f;
  Ref<RectTransform> m_Viewport;
  Ref<Scrollbar> m_HorizontalScrollbar;
  Ref<Scrollbar> m_VerticalScrollbar;
  UnityEvent<Vector2> m_OnValueChanged;

  // Kept between frames, so whatever writes it last, a handler, set_velocity or StopMovement,
  // decides what the next reader finds.
  Vector2 m_Velocity;
  bool m_Dragging = false;
  bool m_Scrolling = false;
  Vector2 m_PointerStartLocalCursor;
  Vector2 m_ContentStartPosition;
  // A cache rather than part of the object's logical state, hence mutable.
  mutable Bounds m_ViewBounds, m_ContentBounds;
  Bounds m_PrevViewBounds, m_PrevContentBounds;
  Vector2 m_PrevPosition;
  // Starts false because the three previous-frame members above hold nothing but their initial
  // values at first, and comparing against those would not describe a real frame.
  bool m_HasPrev = false;
};

}  // namespace engine
