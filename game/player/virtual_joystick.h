#pragma once
// The on-screen joystick: a knob dragged inside a circle of `radius`, giving a vector of
// length at most 1. The knob springs back to the centre once the pointer lifts; the
// canvas group shows it faint at rest, bright while pressed, or hides it.
#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/event_system.h"

namespace engine {
template <class C>
class Declaration;
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

struct DragSettings {
  float idleAlpha = 0.5f;
  float pressedAlpha = 1.0f;
  static void Declare(engine::Declaration<DragSettings>& d);
};

class VirtualJoystick : public engine::MonoBehaviour,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
  ENGINE_OBJECT(VirtualJoystick, engine::MonoBehaviour)

 public:
  engine::Ref<engine::RectTransform> knob;
  float returnSpeed = 15.0f;
  float radius = 65.0f;
  DragSettings opacity;

  bool dragging = false;
  bool returning = false;
  bool pressed = false;
  bool visible = true;
  engine::Ref<engine::RectTransform> referenceRect;  // of the nearest canvas up the parents
  engine::Vector3 pointerWorldPoint;
  engine::Vector2 knobPosition;  // the knob's anchored position as last placed or returned
  engine::Ref<engine::CanvasGroup> canvasGroup;

  engine::Event<VirtualJoystick*, engine::Vector2> Pressed;
  engine::Event<VirtualJoystick*, engine::Vector2> Dragged;
  engine::Event<VirtualJoystick*> Released;

  // knobPosition / radius inside the circle, the normalised position from the rim out.
  engine::Vector2 GetValue() const;
  engine::Vector3 GetValue3D() const;
  // Turns towards the value's direction on the ground plane; a zero value leaves it.
  void TurnTowardsValue(engine::Transform& target, float speed) const;
  bool IsPressed() const { return pressed; }
  void SetVisible(bool v) { visible = v; }

  void Setup();
  engine::Vector2 PlaceKnob(engine::PointerEventData& eventData);
  void UpdateStick();

  void Start() override { Setup(); }
  void Update() override { UpdateStick(); }
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  static void Declare(engine::Declaration<VirtualJoystick>& d);
};

}  // namespace game
