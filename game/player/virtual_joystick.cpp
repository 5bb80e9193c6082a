/*
 * Turns a dragged UI knob into a direction vector and eases the knob home after release. The press
 * and drag handlers place the knob, store its position and raise an event; UpdateStick runs once
 * per frame to carry out the return and apply visibility. GetValue reads the stored position, so
 * the value fades out with the returning knob instead of dropping to zero on release.
 */
#include "game/player/virtual_joystick.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace game {

using namespace engine;

void DragSettings::Declare(Declaration<DragSettings>& d) {
  d.Field("idleAlpha", &DragSettings::idleAlpha).Field("pressedAlpha", &DragSettings::pressedAlpha);
}

void VirtualJoystick::Declare(Declaration<VirtualJoystick>& d) {
  d.Field("knob", &VirtualJoystick::knob)
      .Field("returnSpeed", &VirtualJoystick::returnSpeed)
      .Field("radius", &VirtualJoystick::radius)
      .Field("opacity", &VirtualJoystick::opacity)
      .ReadOnly("dragging", &VirtualJoystick::dragging)
      .ReadOnly("pressed", &VirtualJoystick::pressed)
      .ReadOnly("knobPosition", &VirtualJoystick::knobPosition)
      .Method("SetVisible", &VirtualJoystick::SetVisible);
}
ENGINE_REGISTER(VirtualJoystick)

Vector2 VirtualJoystick::GetValue() const {
  // With a radius of 65, a position of (13, 0) gives (0.2, 0); at (39, 52), whose length is
  // exactly 65, the next line takes over and gives (0.6, 0.8).
  if (knobPosition.magnitude() < radius) return knobPosition / radius;
  return knobPosition.normalized();
}

Vector3 VirtualJoystick::GetValue3D() const {
  Vector2 v = GetValue();
  return Vector3(v.x, 0.0f, v.y);
}

void VirtualJoystick::TurnTowardsValue(Transform& target, float speed) const {
  const Vector3 v = GetValue3D();
  // A vector under 1e-5 long gives no usable heading for LookRotation.
  if (v.sqrMagnitude() < 1e-10f) return;
  target.set_rotation(Quaternion::Slerp(target.rotation(), Quaternion::LookRotation(v), Time::deltaTime() * speed));
}

void VirtualJoystick::Setup() {
  canvasGroup = GetComponent<CanvasGroup>();
  returning = true;
  Ref<RectTransform> own = GetComponent<RectTransform>();
  own->set_pivot(Vector2(0.5f, 0.5f));
  knob->SetParent(transform());
  referenceRect = nullptr;
  // Starts at the joystick's own transform, so a canvas on the same object counts. PlaceKnob
  // dereferences the result, so one has to be found before the first press.
  for (Transform* t = transform().get(); t; t = t->parentPtr())
    if (t->gameObjectPtr()->GetComponent<Canvas>()) {
      referenceRect = Ref<RectTransform>(dynamic_cast<RectTransform*>(t));
      break;
    }
}

Vector2 VirtualJoystick::PlaceKnob(PointerEventData& eventData) {
  if (RectTransformUtility::ScreenPointToWorldPointInRectangle(*referenceRect, eventData.position(),
                                                               eventData.pressEventCamera(), pointerWorldPoint))
    knob->set_position(pointerWorldPoint);
  if (knob->anchoredPosition().magnitude() > radius) knob->set_anchoredPosition(knob->anchoredPosition().normalized() * radius);
  return knob->anchoredPosition();
}

void VirtualJoystick::OnPointerDown(PointerEventData& eventData) {
  // Otherwise UpdateStick would go on pulling the knob back while it is held.
  returning = false;
  pressed = true;
  knobPosition = PlaceKnob(eventData);
  Pressed(this, GetValue());
}

void VirtualJoystick::OnDrag(PointerEventData& eventData) {
  dragging = true;
  knobPosition = PlaceKnob(eventData);
  Dragged(this, GetValue());
}

void VirtualJoystick::OnPointerUp(PointerEventData&) {
  dragging = false;
  returning = true;
  pressed = false;
  Released(this);
}

void VirtualJoystick::UpdateStick() {
  if (returning) {
      const Vector2 at = knob->anchoredPosition();
    // At 60 frames per second and a returnSpeed of 15, a step removes 15 / 60 = 0.25 of the
    // distance, so 40 becomes 30.
    if (at.magnitude() > std::numeric_limits<float>::epsilon()) {
      // Clamped, so a long frame lands on the centre instead of past it.
      knobPosition = at - at * std::min(1.0f, returnSpeed * Time::deltaTime());
      knob->set_anchoredPosition(knobPosition);
    } else {
      returning = false;
    }
  }
  if (!visible) {
    canvasGroup->set_alpha(0.0f);
    // Zero alpha just hides the group; this stops it from catching touches as well.
    canvasGroup->set_blocksRaycasts(false);
    canvasGroup->set_interactable(false);
  } else {
    canvasGroup->set_alpha(pressed ? opacity.pressedAlpha : opacity.idleAlpha);
    canvasGroup->set_blocksRaycasts(true);
    canvasGroup->set_interactable(true);
  }
}

}  // namespace game
