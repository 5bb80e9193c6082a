#pragma once
// Moving a rect with the pointer inside an area rect, shared by the window title bar and
// the desktop icons: the drag keeps the rect's offset from the pointer, and the clamp
// keeps the rect inside the area wherever it fits.
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace game {

struct RectDrag {
  // Remembers where the target and the pointer (in the area's local space) start.
  static void Begin(engine::RectTransform& target, const engine::RectTransform& area,
                    const engine::PointerEventData& eventData, engine::Vector3& targetStart,
                    engine::Vector2& pointerStart);
  // Moves the target by the pointer's way since the start, z unchanged; nothing when the
  // pointer does not convert into the area.
  static void Follow(engine::RectTransform& target, const engine::RectTransform& area,
                     const engine::PointerEventData& eventData, const engine::Vector3& targetStart,
                     const engine::Vector2& pointerStart);
  static void ClampInside(engine::RectTransform& target, const engine::RectTransform& area);
};

}  // namespace game
