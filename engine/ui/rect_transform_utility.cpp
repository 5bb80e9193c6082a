/*
 * Projects screen points onto the plane of a rect transform by way of a ray. Each test builds on
 * the one before: screen point to ray, ray to world point, world point to local point, local point
 * to containment. A miss is passed up as false, with the output point set to zero.
 */
#include "engine/ui/rect_transform_utility.h"

#include "engine/math/plane.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Ref<Camera>& cam, const Vector2& screenPos) {
  if (cam) return cam->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0f));
  // The ray starts at z -100, so a rect facing it at z 0 is met at distance 100, while one at z
  // -150 lies behind the start and is missed.
  return Ray(Vector3(screenPos.x, screenPos.y, -100.0f), Vector3::forward());
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Ref<Camera>& cam, Vector3& worldPoint) {
  worldPoint = Vector3::zero();
  Ray ray = ScreenPointToRay(cam, screenPoint);
  Plane plane(rect.rotation() * Vector3::back(), rect.position());
  float enter = 0.0f;
  if (!plane.Raycast(ray, enter)) return false;
  worldPoint = ray.GetPoint(enter);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Ref<Camera>& cam, Vector2& localPoint) {
  localPoint = Vector2::zero();
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
  Vector3 local = rect.InverseTransformPoint(world);
  localPoint = Vector2(local.x, local.y);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Ref<Camera>& cam) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
  // rect() is given around the pivot in local space, the same space as the converted point, so the
  // two compare directly.
  return rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Ref<Camera>& cam, const Vector3& worldPoint) {
  if (!cam) return Vector2(worldPoint.x, worldPoint.y);
  Vector3 p = cam->WorldToScreenPoint(worldPoint);
  return Vector2(p.x, p.y);
}

}  // namespace engine
