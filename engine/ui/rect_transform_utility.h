#pragma once
// Conversions between screen points and rect transforms. A null camera means an overlay
// canvas: screen points are world x and y. Screen points are pixels from the lower left.
#include "engine/core/object.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The ray through the screen point: the camera's, or straight along +z without one.
  static Ray ScreenPointToRay(const Ref<Camera>& cam, const Vector2& screenPos);
  // Where the ray meets the rect's plane; false when it runs parallel to it or away.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                 const Ref<Camera>& cam, Vector3& worldPoint);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                 const Ref<Camera>& cam, Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                           const Ref<Camera>& cam);
  static Vector2 WorldToScreenPoint(const Ref<Camera>& cam, const Vector3& worldPoint);
};

}  // namespace engine
