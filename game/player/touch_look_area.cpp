#include "game/player/touch_look_area.h"

#include "engine/core/time.h"
#include "engine/data/declare.h"

namespace game {

engine::Vector2 TouchLookArea::GetDragDelta() const { return dragVelocity * engine::Time::deltaTime(); }

ENGINE_REGISTER(TouchLookArea)

}  // namespace game
