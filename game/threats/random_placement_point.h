#pragma once
// Moves three objects once, at start-up, each to one of its own points chosen at random.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class RandomPlacementPoint : public engine::MonoBehaviour {
  ENGINE_OBJECT(RandomPlacementPoint, engine::MonoBehaviour)

 public:
  using Points = std::vector<engine::Ref<engine::Transform>>;
  static constexpr const char* kNoPointsWarning = "No placement points for ";

  engine::Ref<engine::GameObject> objectA;
  engine::Ref<engine::GameObject> objectB;
  engine::Ref<engine::GameObject> objectC;
  Points pointsA;
  Points pointsB;
  Points pointsC;
  bool placeOnce = true;

  void Start() override;

  void PlaceAll();
  // Without points the object stays where it is, with a warning.
  void Place(const engine::Ref<engine::GameObject>& object, const Points& points);

  static void Declare(engine::Declaration<RandomPlacementPoint>& d);
};

}  // namespace game
