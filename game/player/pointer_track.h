#pragma once
// What the touch pad and the look area share: the pointer's last and current screen
// positions, turned into a velocity once a frame, and the event-trigger entries that
// feed them.
#include <functional>

#include "engine/math/vector2.h"
#include "engine/ui/event_trigger.h"

namespace game {

struct PointerTrack {
  engine::Vector2 last;
  engine::Vector2 current;

  void Begin(const engine::Vector2& at) { last = current = at; }
  // (current - last) / dt, then last = current. Zero on a frame of no time (time scale
  // 0), where the division would give a NaN that the smoothed look keeps for ever.
  engine::Vector2 Step(float dt);
};

// Adds an entry for `id` to the trigger's list, calling `handler` with the pointer event
// while `owner` lives (the trigger may outlive the component that added it).
void AddPointerEntry(engine::EventTrigger& trigger, engine::EventTriggerType id, engine::Object& owner,
                     std::function<void(engine::PointerEventData&)> handler);

}  // namespace game
