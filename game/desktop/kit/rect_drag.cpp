/*
 * Drags a rect from where the press began: one call stores the starting positions in the caller's
 * variables, later calls place the rect from them, and a separate clamp pulls it back into the
 * area.
 */
#include "game/desktop/kit/rect_drag.h"

#include "engine/ui/rect_transform_utility.h"

using namespace engine;

namespace game {

void RectDrag::Begin(RectTransform& target, const RectTransform& area, const PointerEventData& eventData,
                     Vector3& targetStart, Vector2& pointerStart) {
  targetStart = target.localPosition();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position(), eventData.pressEventCamera(),
                                                           pointerStart);
}

// Works from the start values, not the last position, so steps add no drift: a target at (10, 20)
// with the pointer going from (100, 100) to (130, 90) lands at (40, 10).
void RectDrag::Follow(RectTransform& target, const RectTransform& area, const PointerEventData& eventData,
                      const Vector3& targetStart, const Vector2& pointerStart) {
  Vector2 point;
  if (RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position(),
                                                               eventData.pressEventCamera(), point))
    target.set_localPosition(Vector3(targetStart.x + point.x - pointerStart.x, targetStart.y + point.y - pointerStart.y,
                                     targetStart.z));
}

void RectDrag::ClampInside(RectTransform& target, const RectTransform& area) {
  const Rect a = area.rect();
  const Rect r = target.rect();
  Vector3 p = target.localPosition();
  // Limits for the local position, which is taken to be in the area's space: an area from -400 to
  // 400 and a rect from -50 to 50 allow x from -350 to 350.
  const float minX = a.xMin() - r.xMin(), maxX = a.xMax() - r.xMax();
  const float minY = a.yMin() - r.yMin(), maxY = a.yMax() - r.yMax();
  if (p.x < minX) p.x = minX;
  else if (p.x > maxX) p.x = maxX;
  if (p.y < minY) p.y = minY;
  else if (p.y > maxY) p.y = maxY;
  target.set_localPosition(p);
}

}  // namespace game
