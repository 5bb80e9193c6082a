/*
 * Declares a bar that keeps its value raw and interprets it on reading. Direction is reduced to an
 * axis and a reverse flag, so the drawing and dragging code needs no case for each direction. The
 * private pointer fields carry a press over to later drag events and to the coroutine.
 */
#pragma once
// The interface scrollbar: a handle of `size` (a share of the bar) at `value` (0..1)
// along the bar, dragged by the pointer; a press beside the handle pages towards the
// pointer every frame while held. With numberOfSteps above 1 the value snaps to steps.
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IPointerUpHandler,
                  public IInitializePotentialDragHandler {
  ENGINE_OBJECT(Scrollbar, Selectable)

 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> handleRect() const { return m_HandleRect; }
  // Redraws at once, so a newly assigned handle takes the current value and size without an event.
  void set_handleRect(const Ref<RectTransform>& r) { m_HandleRect = r; UpdateVisuals(); }
  Direction direction() const { return m_Direction; }
  void set_direction(Direction d) { m_Direction = d; UpdateVisuals(); }
  float value() const;
  void set_value(float v) { Set(v, true); }
  // Lets code that mirrors another position into the bar do so without its own listener being
  // called back.
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return m_Size; }
  void set_size(float v);
  int numberOfSteps() const { return m_NumberOfSteps; }
  void set_numberOfSteps(int v) { m_NumberOfSteps = v; Set(m_Value, true); }
  UnityEvent<float>& onValueChanged() { return m_OnValueChanged; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnEnable() override;
  IEnumerator ClickRepeat();

  static void Declare(Declaration<Scrollbar>& d);

 private:
  int axis() const { return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1; }
  // Anchors grow to the right and upwards, so the two directions that run against this are the
  // ones to flip.
  bool reverse() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }
  void Set(float input, bool sendCallback);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  bool MayDrag(const PointerEventData& eventData) const;
  // The track is the handle's parent, not the rect of the scrollbar's own object.
  RectTransform* Container() const { return m_HandleRect ? AsRect(m_HandleRect->parentPtr()) : nullptr; }

  Ref<RectTransform> m_HandleRect;
  Direction m_Direction = Direction::LeftToRight;
  // May lie outside 0..1 or between steps; read it through value().
  float m_Value = 0.0f;
  float m_Size = 0.2f;
  // 0 and 1 both leave the value continuous.
  int m_NumberOfSteps = 0;
  UnityEvent<float> m_OnValueChanged;
  // Grab point relative to the handle's centre, set when a drag begins and used by each drag
  // update.
  Vector2 m_Offset;
  bool m_PointerDownAndNotDragging = false;
  // Copied from the press event, because ClickRepeat still needs the position and camera in later
  // frames.
  Vector2 m_PressPosition;
  Ref<Camera> m_PressCamera;
};

}  // namespace engine
