/*
 * Puts each of three objects at a randomly drawn point from its own list, taking over the point's
 * position and rotation. Start does this once, guarded by placeOnce, while PlaceAll ignores that
 * flag and draws anew on every call.
 */
#include "game/threats/random_placement_point.h"

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/declare.h"

namespace game {

void RandomPlacementPoint::Start() {
  if (!placeOnce) return;
  placeOnce = false;
  PlaceAll();
}

void RandomPlacementPoint::PlaceAll() {
  Place(objectA, pointsA);
  Place(objectB, pointsB);
  Place(objectC, pointsC);
}

void RandomPlacementPoint::Place(const engine::Ref<engine::GameObject>& object, const Points& points) {
  if (points.empty()) {
    engine::Debug::LogWarning(kNoPointsWarning + object->name(), this);
    return;
  }
  // The integer Range leaves out its upper bound, so three points give an index from 0 to 2. An
  // empty list must have returned before this, as there would be no valid index.
  const int index = engine::Random::Range(0, static_cast<int>(points.size()));
  const engine::Ref<engine::Transform>& point = engine::At(points, index);
  object->transform()->SetPositionAndRotation(point->position(), point->rotation());
}

void RandomPlacementPoint::Declare(engine::Declaration<RandomPlacementPoint>& d) {
  d.Field("objectA", &RandomPlacementPoint::objectA)
      .Field("objectB", &RandomPlacementPoint::objectB)
      .Field("objectC", &RandomPlacementPoint::objectC)
      .Field("pointsA", &RandomPlacementPoint::pointsA)
      .Field("pointsB", &RandomPlacementPoint::pointsB)
      .Field("pointsC", &RandomPlacementPoint::pointsC)
      .Field("placeOnce", &RandomPlacementPoint::placeOnce)
      .Method("PlaceAll", &RandomPlacementPoint::PlaceAll);
}

ENGINE_REGISTER(RandomPlacementPoint)

}  // namespace game
