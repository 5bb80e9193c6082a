#pragma once
// The motion rules the engine's scroll views share.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine::scroll {

// How far a pull of `overStretching` past an edge moves content in a view `viewSize`
// long: (1 - 1 / (|over| * 0.55 / view + 1)) * view, signed like the pull (+ for 0).
inline float RubberDelta(float overStretching, float viewSize) {
  return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
         Mathf::Sign(overStretching);
}

// The wheel's delta as a content move: wheel up shows what is above, and a view that
// moves along one axis only takes the larger of the two components along it.
inline Vector2 WheelMove(Vector2 scrollDelta, bool horizontal, bool vertical) {
  Vector2 delta(scrollDelta.x, -scrollDelta.y);
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  return delta;
}

// Content smaller than the view along an axis counts as view-sized there, placed by the
// content's pivot.
inline void GrowToView(Vector3& centre, Vector3& size, const Vector3& viewSize, const Vector2& pivot) {
  const Vector3 excess = viewSize - size;
  if (excess.x > 0) {
    centre.x -= excess.x * (pivot.x - 0.5f);
    size.x = viewSize.x;
  }
  if (excess.y > 0) {
    centre.y -= excess.y * (pivot.y - 0.5f);
    size.y = viewSize.y;
  }
}

}  // namespace engine::scroll
