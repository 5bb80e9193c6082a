#pragma once
// The interface slider: a value between minValue and maxValue shown by a fill rect and a
// handle rect (placed by their anchors along the slider's axis), set by pressing or
// dragging anywhere along it. onValueChanged is raised only when the value changes.
#include "engine/core/events.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  ENGINE_OBJECT(Slider, Selectable)

 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> fillRect() const { return m_FillRect; }
  void set_fillRect(const Ref<RectTransform>& r) { m_FillRect = r; UpdateVisuals(); }
  Ref<RectTransform> handleRect() const { return m_HandleRect; }
  void set_handleRect(const Ref<RectTransform>& r) { m_HandleRect = r; UpdateVisuals(); }
  Direction direction() const { return m_Direction; }
  void set_direction(Direction d) { m_Direction = d; UpdateVisuals(); }
  float minValue() const { return m_MinValue; }
  void set_minValue(float v) { m_MinValue = v; Set(m_Value, true); }
  float maxValue() const { return m_MaxValue; }
  void set_maxValue(float v) { m_MaxValue = v; Set(m_Value, true); }
  bool wholeNumbers() const { return m_WholeNumbers; }
  void set_wholeNumbers(bool v) { m_WholeNumbers = v; Set(m_Value, true); }
  // Clamped to the range, rounded with wholeNumbers.
  float value() const;
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void set_normalizedValue(float v);
  UnityEvent<float>& onValueChanged() { return m_OnValueChanged; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnEnable() override;
  void Start() override;

  static void Declare(Declaration<Slider>& d);

 private:
  int axis() const { return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1; }
  bool reverse() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }
  float ClampValue(float v) const;
  void Set(float input, bool sendCallback);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  bool MayDrag(const PointerEventData& eventData) const;

  Ref<RectTransform> m_FillRect;
  Ref<RectTransform> m_HandleRect;
  Direction m_Direction = Direction::LeftToRight;
  float m_MinValue = 0.0f;
  float m_MaxValue = 1.0f;
  bool m_WholeNumbers = false;
  float m_Value = 0.0f;
  UnityEvent<float> m_OnValueChanged;
  Vector2 m_Offset;
};

}  // namespace engine
