#pragma once
// Spawns its prefab at a point on half of its calls (the killer's search ends with one).
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class RandomSpawner : public engine::MonoBehaviour {
  ENGINE_OBJECT(RandomSpawner, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Transform> spawnPoint;
  engine::Ref<engine::GameObject> prefab;
  int roll = 0;

  // Draws 1 or 2; 0.1 s later a 2 (or 3) spawns the prefab.
  void Spawn();
  void Roll();
  engine::IEnumerator SpawnRoutine();

  static void Declare(engine::Declaration<RandomSpawner>& d);
};

}  // namespace game
