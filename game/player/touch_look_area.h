#pragma once
// The invisible look area, as far as the input state reads it: held and the drag
// velocity. Pointer handling comes with the touch controls.
#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"

namespace game {

class TouchLookArea : public engine::MonoBehaviour {
  ENGINE_OBJECT(TouchLookArea, engine::MonoBehaviour)

 public:
  bool held = false;
  engine::Vector2 dragVelocity;

  bool IsHeld() const { return held; }
  engine::Vector2 GetDragDelta() const;
};

}  // namespace game
