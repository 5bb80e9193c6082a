/*
 * Maps a pointer position to a value in the slider's range and shows that value through the
 * anchors of the fill and the handle. Both presses and drags pass through UpdateDrag, which yields
 * a 0..1 share, then set_normalizedValue, which scales it to the range, and finally Set, which
 * limits, stores, redraws and notifies. The grab offset taken in OnPointerDown is shared with the
 * drags that follow.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void Slider::Declare(Declaration<Slider>& d) {
  d.Field("fillRect", &Slider::m_FillRect)
      .Field("handleRect", &Slider::m_HandleRect)
      .Field("direction", &Slider::m_Direction)
      .Field("minValue", &Slider::m_MinValue)
      .Field("maxValue", &Slider::m_MaxValue)
      .Field("wholeNumbers", &Slider::m_WholeNumbers)
      .Field("value", &Slider::m_Value)
      .Field("onValueChanged", &Slider::m_OnValueChanged)
      .Method("set_value", &Slider::set_value)
      .Method("set_normalizedValue", &Slider::set_normalizedValue);
}

ENGINE_REGISTER(Slider)

float Slider::ClampValue(float v) const {
  // In a range of 0 to 10, 12.3 becomes 10, and with whole numbers 7.6 becomes 8.
  float c = Mathf::Clamp(v, m_MinValue, m_MaxValue);
  if (m_WholeNumbers) c = Mathf::Round(c);
  return c;
}

float Slider::value() const { return ClampValue(m_Value); }

float Slider::normalizedValue() const {
  // Equal limits leave no span to divide by, so the slider shows as empty.
  if (Mathf::Approximately(m_MinValue, m_MaxValue)) return 0.0f;
  return Mathf::InverseLerp(m_MinValue, m_MaxValue, value());
}

// With limits 10 and 20, 0.25 asks for 12.5; any rounding is left to Set.
void Slider::set_normalizedValue(float v) { set_value(Mathf::Lerp(m_MinValue, m_MaxValue, v)); }

void Slider::Set(float input, bool sendCallback) {
  const float next = ClampValue(input);
  // Compares with the stored number, so a stored value outside the range counts as a change once
  // it is limited.
  if (m_Value == next) return;
  m_Value = next;
  UpdateVisuals();
  if (sendCallback) m_OnValueChanged.Invoke(next);
}

void Slider::OnEnable() {
  // Brings a stored value into range without notifying. The redraw that follows is still needed,
  // because Set returns early when nothing changed.
  Set(m_Value, false);
  UpdateVisuals();
}

void Slider::Start() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int ax = axis();
  if (m_FillRect) {
    Vector2 mn(0, 0), mx(1, 1);
    auto image = m_FillRect->gameObject()->GetComponent<Image>();
    if (image && image->type() == Image::Type::Filled) {
      // A filled image shows the value by its fill amount, so its anchors stay stretched over the
      // whole parent. Other fills are resized: 0.25 spans 0 to 0.25, or 0.75 to 1 when reversed.
      image->set_fillAmount(n);
    } else if (reverse()) {
      At(mn, ax) = 1.0f - n;
    } else {
      At(mx, ax) = n;
    }
    m_FillRect->set_anchorMin(mn);
    m_FillRect->set_anchorMax(mx);
  }
  if (m_HandleRect) {
    Vector2 mn(0, 0), mx(1, 1);
    // Both anchors meet at one point on the axis, so the handle moves with the value without being
    // stretched along it.
    At(mn, ax) = At(mx, ax) = reverse() ? 1.0f - n : n;
    m_HandleRect->set_anchorMin(mn);
    m_HandleRect->set_anchorMax(mx);
  }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
  return IsActive() && IsInteractable() && eventData.button() == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  // Presses land along the handle's area, or along the fill's without a handle.
  Transform* container = m_HandleRect ? m_HandleRect->parentPtr() : (m_FillRect ? m_FillRect->parentPtr() : nullptr);
  RectTransform* clickRect = AsRect(container);
  if (!clickRect) return;
  const int ax = axis();
  const Rect r = clickRect->rect();
  const float size = At(r.size(), ax);
  // A collapsed area would cause a division by zero below.
  if (size <= 0.0f) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*clickRect, eventData.position(),
                                                                eventData.pressEventCamera(), local))
    return;
  local = local - r.position();
  // In an area 200 long, a pointer at 60 with a grab offset of 10 gives 0.25.
  const float v = Mathf::Clamp01((At(local, ax) - At(m_Offset, ax)) / size);
  set_normalizedValue(reverse() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  Selectable::OnPointerDown(eventData);
  // Reset on each press so that an old grab does not shift this one. A press on the handle records
  // the offset and leaves the value alone; a press elsewhere moves the value at once.
  m_Offset = Vector2::zero();
  Vector2 local;
  if (m_HandleRect &&
      RectTransformUtility::RectangleContainsScreenPoint(*m_HandleRect, eventData.position(), eventData.enterEventCamera())) {
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*m_HandleRect, eventData.position(),
                                                                 eventData.pressEventCamera(), local))
      m_Offset = local;
  } else {
    UpdateDrag(eventData);
  }
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (MayDrag(eventData)) UpdateDrag(eventData);
}

// Without the threshold, small pointer movements already count as dragging, which fine adjustment
// needs.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.set_useDragThreshold(false); }

}  // namespace engine
