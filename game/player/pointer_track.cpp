/*
 * Converts pointer positions into a per-frame velocity and hooks typed pointer handlers into an
 * event trigger.
 */
#include "game/player/pointer_track.h"

#include <utility>

namespace game {

engine::Vector2 PointerTrack::Step(float dt) {
  // A move of 30 units in 0.02 s gives 1500 per second. Storing the position even when dt is 0
  // drops that movement instead of releasing it as a jump later.
  const engine::Vector2 v = dt > 0.0f ? (current - last) / dt : engine::Vector2::zero();
  last = current;
  return v;
}

void AddPointerEntry(engine::EventTrigger& trigger, engine::EventTriggerType id, engine::Object& owner,
                     std::function<void(engine::PointerEventData&)> handler) {
  engine::EventTrigger::Entry entry;
  entry.eventID = id;
  entry.callback.AddListener(std::function<void(engine::BaseEventData*)>(
      [alive = engine::Ref<engine::Object>(&owner), handler = std::move(handler)](engine::BaseEventData* data) {
        if (alive) handler(engine::ExecuteEvents::ValidateEventData<engine::PointerEventData>(*data));
      }));
  trigger.triggers().push_back(std::move(entry));
}

}  // namespace game
