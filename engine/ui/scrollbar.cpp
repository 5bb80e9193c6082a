/*
 * Turns pointer input and script calls into a bar value and mirrors that value in the handle's
 * anchors. Dragging, paging and the value setters all end in Set, which redraws and notifies when
 * the value read back has changed. A press starts the ClickRepeat coroutine, which runs until
 * m_PointerDownAndNotDragging is cleared by a release or by the start of a drag. From then on
 * UpdateDrag sets the value from the pointer's place in the handle's parent.
 */
#include "engine/ui/scrollbar.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

namespace {
// Picks x or y by axis number, so the code below serves horizontal and vertical bars alike. This
// overload returns a reference for writing.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void Scrollbar::Declare(Declaration<Scrollbar>& d) {
  // The routine name must match the string that OnPointerDown passes to StopCoroutine and
  // StartCoroutine.
  d.Field("handleRect", &Scrollbar::m_HandleRect)
      .Field("direction", &Scrollbar::m_Direction)
      .Field("value", &Scrollbar::m_Value)
      .Field("size", &Scrollbar::m_Size)
      .Field("numberOfSteps", &Scrollbar::m_NumberOfSteps)
      .Field("onValueChanged", &Scrollbar::m_OnValueChanged)
      .Method("set_value", &Scrollbar::set_value)
      .Routine("ClickRepeat", &Scrollbar::ClickRepeat);
}

ENGINE_REGISTER(Scrollbar)

float Scrollbar::value() const {
  // The range and the steps are applied on reading, so m_Value itself may hold any input. Five
  // steps make four intervals: 0.6 becomes round(2.4) / 4 = 0.5. A count of 1 or less skips this,
  // which also avoids dividing by zero.
  float v = Mathf::Clamp01(m_Value);
  if (m_NumberOfSteps > 1) {
    const float steps = static_cast<float>(m_NumberOfSteps - 1);
    v = Mathf::Round(v * steps) / steps;
  }
  return v;
}

void Scrollbar::set_size(float v) {
  m_Size = Mathf::Clamp01(v);
  UpdateVisuals();
}

void Scrollbar::Set(float input, bool sendCallback) {
  const float before = value();
  m_Value = input;
  // Compares values as read, not as stored: with five steps, going from 0.5 to 0.55 stores the
  // input but neither redraws nor notifies.
  if (before == value()) return;
  UpdateVisuals();
  if (sendCallback) m_OnValueChanged.Invoke(value());
}

void Scrollbar::OnEnable() { UpdateVisuals(); }

void Scrollbar::UpdateVisuals() {
  if (!m_HandleRect) return;
  const int ax = axis();
  Vector2 mn(0, 0), mx(1, 1);
  // The handle can travel only the part of the bar it does not cover. With value 0.25 and size 0.2
  // the movement is 0.2, giving anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
  const float movement = Mathf::Clamp01(value()) * (1.0f - m_Size);
  if (reverse()) {
    At(mn, ax) = 1.0f - movement - m_Size;
    At(mx, ax) = 1.0f - movement;
  } else {
    At(mn, ax) = movement;
    At(mx, ax) = movement + m_Size;
  }
  m_HandleRect->set_anchorMin(mn);
  m_HandleRect->set_anchorMax(mx);
}

bool Scrollbar::MayDrag(const PointerEventData& eventData) const {
  return IsActive() && IsInteractable() && eventData.button() == PointerEventData::InputButton::Left;
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* container = Container();
  // A non-null container implies that m_HandleRect is set, which the dereference below depends on.
  if (!container || eventData.button() != PointerEventData::InputButton::Left) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, eventData.position(),
                                                                eventData.pressEventCamera(), local))
    return;
  const Rect cr = container->rect();
  // Measured from the container's corner, with the grab offset removed so that the handle keeps
  // its place under the pointer.
  const Vector2 handleCentre = local - m_Offset - cr.position();
  const Vector2 handleCorner = handleCentre - (m_HandleRect->rect().size() - m_HandleRect->sizeDelta()) * 0.5f;
  const int ax = axis();
  // On a bar 200 long with size 0.2 the travel is 160, so a corner at 40 gives 0.25. A handle that
  // fills the bar has no travel, and returning then avoids a division by zero.
  const float remaining = At(cr.size(), ax) * (1.0f - m_Size);
  if (remaining <= 0.0f) return;
  const float v = Mathf::Clamp01(At(handleCorner, ax) / remaining);
  set_value(reverse() ? 1.0f - v : v);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
  // Cleared before the checks, so paging ends even when the drag itself is refused.
  m_PointerDownAndNotDragging = false;
  if (!MayDrag(eventData) || !Container()) return;
  m_Offset = Vector2::zero();
  // Uses where the press began, since the pointer may have moved by now. A press outside the
  // handle leaves the offset at zero, which centres the handle on the pointer.
  const Vector2 press = eventData.pointerPressRaycast.screenPosition;
  Vector2 local;
  if (RectTransformUtility::RectangleContainsScreenPoint(*m_HandleRect, press, eventData.enterEventCamera()) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*m_HandleRect, press, eventData.pressEventCamera(), local))
    m_Offset = local - m_HandleRect->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (MayDrag(eventData) && Container()) UpdateDrag(eventData);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  Selectable::OnPointerDown(eventData);
  // Must be set before the coroutine starts, because its loop tests this flag first. Stopping the
  // earlier run keeps two loops from paging at once.
  m_PointerDownAndNotDragging = true;
  m_PressPosition = eventData.position();
  m_PressCamera = eventData.enterEventCamera();
  StopCoroutine("ClickRepeat");
  StartCoroutine("ClickRepeat");
}

void Scrollbar::OnPointerUp(PointerEventData&) { m_PointerDownAndNotDragging = false; }

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.set_useDragThreshold(false); }

IEnumerator Scrollbar::ClickRepeat() {
  while (m_PointerDownAndNotDragging && m_HandleRect) {
    if (!RectTransformUtility::RectangleContainsScreenPoint(*m_HandleRect, m_PressPosition, m_PressCamera)) {
      Vector2 local;
      if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*m_HandleRect, m_PressPosition, m_PressCamera,
                                                                   local)) {
        // The sign, in the handle's own space, tells which side was pressed. At value 0.5 and size
        // 0.2, a press on the lower side gives 0.3, or 0.7 when reversed. Once the handle covers
        // the press point the loop only waits.
        const float coordinate = At(local, axis());
        // Towards the press, a handle's length at a time.
        if (coordinate < 0.0f) set_value(value() + (reverse() ? m_Size : -m_Size));
        else set_value(value() + (reverse() ? -m_Size : m_Size));
      }
    }
    co_yield WaitForEndOfFrame();
  }
}

}  // namespace engine
