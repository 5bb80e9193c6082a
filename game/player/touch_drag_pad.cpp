#include "game/player/touch_drag_pad.h"

#include "engine/core/time.h"
#include "engine/data/declare.h"

namespace game {

engine::Vector2 TouchDragPad::GetDragDelta() const { return dragVelocity * engine::Time::deltaTime(); }

void TouchDragPad::Declare(engine::Declaration<TouchDragPad>& d) {
  d.Field("idleAlpha", &TouchDragPad::idleAlpha)
      .Field("pressedAlpha", &TouchDragPad::pressedAlpha)
      .Field("highlightWhenHeld", &TouchDragPad::highlightWhenHeld)
      .Field("followPointer", &TouchDragPad::followPointer);
}
ENGINE_REGISTER(TouchDragPad)

}  // namespace game
