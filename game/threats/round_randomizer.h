#pragma once
// Which level objects exist in this play of the level: at start-up one random member of
// each of five candidate groups and a mode-dependent set of single objects, some only
// with the menu's option set. Also the level's catch (death) counter.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class RoundRandomizer : public engine::MonoBehaviour {
  ENGINE_OBJECT(RoundRandomizer, engine::MonoBehaviour)

 public:
  using Object = engine::Ref<engine::GameObject>;
  using Group = std::vector<Object>;

  static constexpr int kCatchLimit = 5;

  Object objectA, objectB;
  Group candidatesA, candidatesB, candidatesC, candidatesD, candidatesE;
  Object objectC, objectD, objectE, objectF, objectG, objectH, objectI, objectJ, objectK, objectL;
  int catchCount = 0;

  static inline engine::Ref<RoundRandomizer> instance;

  void Awake() override;
  void Start() override;

  void AddCatch() { ++catchCount; }
  // More than five catches end the level.
  bool IsCatchLimitReached() const { return catchCount > kCatchLimit; }
  int GetCatchCount() const { return catchCount; }
  std::string GetCatchText() const;

  // Activates one member at random; an empty group fails with the index exception.
  static void ActivateRandom(const Group& group);
  static void DeactivateAll(const Group& group);

  static void Declare(engine::Declaration<RoundRandomizer>& d);
};

}  // namespace game
