// Per-frame cost of gated use targets with the look ray: 50 targets (all release
// targets, each testing the hands every frame) beside the same scene without them, with
// the required item held and with another one held.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "game/items/item_look_raycast.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/items/use_targets.h"

namespace bench {

using namespace engine;

Ref<Rigidbody> Body(const std::string& name, const Vector3& at) {
  auto go = GameObject::Create(name);
  go->transform()->set_position(at);
  go->set_layer(LayerMask::NameToLayer("Item"));
  go->AddComponent<BoxCollider>()->set_size(Vector3(0.3f, 0.3f, 0.3f));
  auto rb = go->AddComponent<Rigidbody>();
  rb->set_isKinematic(true);
  return rb;
}

// range(0): targets; range(1): 1 when the hands hold the targets' item.
void BM_GatedTargetsFrame(benchmark::State& state) {
  const std::string root = Resources::root();
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  {
    World world;
    LayerSettings::Reload();
    auto hands = GameObject::Create("Hands")->AddComponent<game::PlayerHands>();
    auto eye = GameObject::Create("Eye");
    eye->AddComponent<game::ItemLookRaycast>()->maxDistance = 3.0f;
    auto counted = GameObject::Create("Counted")->AddComponent<game::CountedRelease>();
    for (int i = 0; i < state.range(0); ++i) {
      // A row ahead of the eye, the first in reach of the ray.
      auto body = Body("Target", Vector3(0.0f, 0.0f, 1.0f + 0.5f * static_cast<float>(i)));
      auto t = body->gameObject()->AddComponent<game::ReleaseTarget>();
      t->countedRelease = counted;
      t->linkedBody = Body("Hinge", Vector3(5.0f, 0.0f, static_cast<float>(i)));
      t->linkedObject = t->linkedBody->gameObject();
    }
    Ref<game::InteractableItem> held;
    if (state.range(1))
      held = Body("Held", Vector3(-5, 0, 0))->gameObject()->AddComponent<game::PickupView5>();
    else
      held = Body("Held", Vector3(-5, 0, 0))->gameObject()->AddComponent<game::PickupView6>();
    world.Step(2);
    hands->heldPickup = held;
    world.Step(2);
    for (auto _ : state) world.Step();
  }
  Resources::SetRoot(root);
}
BENCHMARK(BM_GatedTargetsFrame)
    ->Args({0, 1})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
