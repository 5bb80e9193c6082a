/*
 * Turns pointer positions into values on named virtual axes. Both sticks register their axis
 * records through StickAxes when enabled and write to them through its Set, so the relay and the
 * stick share the same records. DragStick works from drag events and measures how far its control
 * has moved, while TouchPadInput polls its finger in Update and keeps only the direction. A
 * release sends zeros in both, and disabling takes the axes out of the relay.
 */
#include "game/player/drag_stick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "game/player/input_relay.h"

namespace game {

using namespace engine;

namespace {

// The offset in whole screen units within [-travel, travel], truncated toward zero.
// Clamped as a float first: a far pointer would overflow the integer conversion.
float StickOffset(float delta, int travel) {
  // NaN is caught here because the clamp would let it through to an integer conversion that is
  // undefined for it.
  if (travel <= 0 || std::isnan(delta)) return 0.0f;
  const float limit = static_cast<float>(travel);
  // With a travel of 100, 37.8 gives 37, -37.8 gives -37 and 250 gives 100.
  return static_cast<float>(static_cast<int>(std::clamp(delta, -limit, limit)));
}

}  // namespace

void StickAxes::Register(int axisUse, const std::string& horizontalName, const std::string& verticalName) {
  // A value other than 0, 1 or 2 sets neither flag, so nothing is registered and Set does nothing.
  usesHorizontal = axisUse == 0 || axisUse == 1;
  usesVertical = axisUse == 0 || axisUse == 2;
  if (usesHorizontal) {
    horizontal = std::make_shared<RelayAxis>(horizontalName);
    InputRelay::RegisterAxis(horizontal);
  }
  if (usesVertical) {
    vertical = std::make_shared<RelayAxis>(verticalName);
    InputRelay::RegisterAxis(vertical);
  }
}

void StickAxes::Set(float x, float y) const {
  if (usesHorizontal && horizontal) horizontal->SetValue(x);
  if (usesVertical && vertical) vertical->SetValue(y);
}

void DragStick::Declare(Declaration<DragStick>& d) {
  d.Field("travel", &DragStick::travel)
      .Field("axisUse", &DragStick::axisUse)
      .Field("horizontalAxisName", &DragStick::horizontalAxisName)
      .Field("verticalAxisName", &DragStick::verticalAxisName);
}
ENGINE_REGISTER(DragStick)

void DragStick::OnEnable() { axes.Register(axisUse, horizontalAxisName, verticalAxisName); }

// Taken in Start and not in OnEnable, so enabling the stick again does not move its origin to
// wherever the control then stands.
void DragStick::Start() { startPosition = transform()->position(); }

void DragStick::OnDisable() {
  // Tests the flags kept by Register and not axisUse, so a change of axisUse while enabled still
  // removes what was registered.
  if (axes.usesHorizontal && axes.horizontal) axes.horizontal->Deregister();
  if (axes.usesVertical && axes.vertical) axes.vertical->Deregister();
}

void DragStick::OnDrag(PointerEventData& eventData) {
  const Vector2 p = eventData.position();
  // An unused axis keeps offset 0, so the control slides along one line. The limit holds per axis,
  // which makes the reach a square: in a corner both axes read 1.
  const float dx = axes.usesHorizontal ? StickOffset(p.x - startPosition.x, travel) : 0.0f;
  const float dy = axes.usesVertical ? StickOffset(p.y - startPosition.y, travel) : 0.0f;
  transform()->set_position(Vector3(startPosition.x + dx, startPosition.y + dy, startPosition.z));
  UpdateAxes(transform()->position());
}

void DragStick::OnPointerUp(PointerEventData&) {
  transform()->set_position(startPosition);
  UpdateAxes(startPosition);
}

void DragStick::UpdateAxes(const Vector3& position) const {
  // A stick that cannot travel reads 0 rather than 0 / 0.
  const float span = travel > 0 ? static_cast<float>(travel) : 0.0f;
  auto value = [span](float offset) { return span > 0.0f ? offset / span : 0.0f; };
  axes.Set(value(position.x - startPosition.x), value(position.y - startPosition.y));
}

void TouchPadInput::Declare(Declaration<TouchPadInput>& d) {
  d.Field("axisUse", &TouchPadInput::axisUse)
      .Field("centreMode", &TouchPadInput::centreMode)
      .Field("horizontalAxisName", &TouchPadInput::horizontalAxisName)
      .Field("verticalAxisName", &TouchPadInput::verticalAxisName)
      .Field("horizontalGain", &TouchPadInput::horizontalGain)
      .Field("verticalGain", &TouchPadInput::verticalGain)
      .ReadOnly("dragging", &TouchPadInput::dragging)
      .ReadOnly("pointerId", &TouchPadInput::pointerId);
}
ENGINE_REGISTER(TouchPadInput)

void TouchPadInput::OnEnable() { axes.Register(axisUse, horizontalAxisName, verticalAxisName); }

void TouchPadInput::Start() {
  // The pad needs an Image on its own object, whose position is the centre for mode 0.
  image = GetComponent<Image>();
  centre = image->transform()->position();
}

void TouchPadInput::OnPointerDown(PointerEventData& eventData) {
  dragging = true;
  pointerId = eventData.pointerId();
  if (centreMode != 0) centre = Vector3(eventData.position().x, eventData.position().y, 0.0f);
}

void TouchPadInput::Update() {
  // Mouse pointers have negative ids other than -1; they name no touch.
  if (!dragging || pointerId < 0 || Input::touchCount() < pointerId + 1) return;
  // The pointer id serves as the index of the touch, hence the count test above: id 1 needs at
  // least two touches.
  const Vector2 touch = Input::GetTouch(pointerId).position();
  if (centreMode == 2) {
    // The centre must take the old position before it is overwritten; the other way round the
    // difference would be zero on every frame.
    centre = Vector3(previousTouchPosition.x, previousTouchPosition.y, 0.0f);
    previousTouchPosition = touch;
  }
  // Only the direction survives: a finger 3 or 300 units from the centre gives the same result.
  Vector2 delta = (touch - Vector2(centre.x, centre.y)).normalized();
  // A direction of (0.6, 0.8) with a horizontal gain of 2 becomes (1.2, 0.8), which UpdateAxes
  // shortens to about (0.83, 0.55).
  delta.x *= horizontalGain;
  delta.y *= verticalGain;
  UpdateAxes(Vector3(delta.x, delta.y, 0.0f));
}

void TouchPadInput::OnPointerUp(PointerEventData&) {
  dragging = false;
  pointerId = -1;
  UpdateAxes(Vector3::zero());
}

void TouchPadInput::UpdateAxes(Vector3 v) const {
  v = v.normalized();
  axes.Set(v.x, v.y);
}

void TouchPadInput::OnDisable() {
  // Removes the axes by name and not through the held records, so the names must still be the ones
  // OnEnable registered.
  for (const std::string* name : {&horizontalAxisName, &verticalAxisName})
    if (InputRelay::HasAxis(*name)) InputRelay::UnregisterAxis(*name);
}

}  // namespace game
