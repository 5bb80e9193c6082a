/*
 * Draws a number on each Spawn and, after a short delay, creates the prefab if the draw allows it.
 */
#include "game/threats/random_spawner.h"

#include "engine/core/random.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"

namespace game {

void RandomSpawner::Spawn() {
  Roll();
  StartCoroutine(SpawnRoutine());
}

// The upper bound is left out, so the draw is 1 or 2, with equal chances.
void RandomSpawner::Roll() { roll = engine::Random::Range(1, 3); }

// roll is read after the wait, so a second Spawn within 0.1 s replaces the draw for both routines.
engine::IEnumerator RandomSpawner::SpawnRoutine() {
  co_yield engine::WaitForSeconds(0.1f);
  // Without a prefab there is nothing to place: a level may leave it unset.
  if ((roll == 2 || roll == 3) && prefab) {
    engine::Transform* at = spawnPoint ? spawnPoint.get() : transform().get();
    engine::Instantiate(prefab, at->position(), at->rotation());
  }
}

void RandomSpawner::Declare(engine::Declaration<RandomSpawner>& d) {
  d.Field("spawnPoint", &RandomSpawner::spawnPoint)
      .Field("prefab", &RandomSpawner::prefab)
      .Field("roll", &RandomSpawner::roll)
      .Method("Spawn", &RandomSpawner::Spawn)
      .Method("Roll", &RandomSpawner::Roll);
}

ENGINE_REGISTER(RandomSpawner)

}  // namespace game
