// Swarm frames and the schedulers under them: two areas of 250 flyers with avoidance rays
// among 1,000 colliders at update divisors 1 and 3 (time per frame; per flyer as a
// counter), 100,000 pending named delayed calls with random cancels by name, and 10,000
// coroutine start and stop pairs a frame. Run it on one core (taskset -c N ...); for
// repeatable figures run the fixed-count cases under callgrind and take the difference:
//   valgrind --tool=callgrind build/bench/swarm_bench --benchmark_filter=SwarmFrameFixed10/3
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/threats/swarm/swarm_area.h"
#include "game/threats/swarm/swarm_flyer.h"

namespace bench {

using namespace engine;

constexpr int kFlyersPerArea = 250;

// The shipped flyer prefab, whose model has the three animations.
Ref<game::SwarmFlyer> FlyerPrefab() {
  Resources::SetRoot(app::DefaultAssetsDir());
  return Resources::LoadPrefabOrThrow("SwarmFlyer")->GetComponent<game::SwarmFlyer>();
}

struct SwarmLevel {
  std::unique_ptr<World> world = std::make_unique<World>(WorldOptions{1.0 / 60.0, 0});

  explicit SwarmLevel(int divisor) {
    // 1,000 pillars in and around the two boxes of air.
    for (int i = 0; i < 1000; ++i) {
      auto box = GameObject::Create("Pillar");
      box->transform()->set_position(Vector3(static_cast<float>(i % 40) * 3 - 60, 8, static_cast<float>(i / 40) * 3 - 40));
      box->AddComponent<BoxCollider>()->set_size(Vector3(0.5f, 16, 0.5f));
    }
    Physics::SyncTransforms();
    Ref<game::SwarmFlyer> prefab = FlyerPrefab();
    for (int a = 0; a < 2; ++a) {
      auto area = GameObject::Create("Area")->AddComponent<game::SwarmArea>();
      area->transform()->set_position(Vector3(a == 0 ? -25.0f : 25.0f, 8, 0));
      area->flyerPrefab = prefab;
      area->memberCount = kFlyersPerArea;
      area->updateDivisor = divisor;
      area->areaHalfExtents = Vector3(20, 5, -1);
      area->avoidObstacles = true;
      area->avoidGround = true;
    }
    world->Step(10);
  }
};

void SwarmFrame(benchmark::State& state) {
  SwarmLevel level(static_cast<int>(state.range(0)));
  for (auto _ : state) level.world->Step();
  state.counters["us_per_flyer"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 2 * kFlyersPerArea,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(SwarmFrame)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
// Fixed frame counts for callgrind: the difference of the two runs is 20 frames.
BENCHMARK(SwarmFrame)->Name("SwarmFrameFixed10")->Arg(1)->Arg(3)->Iterations(10);
BENCHMARK(SwarmFrame)->Name("SwarmFrameFixed30")->Arg(1)->Arg(3)->Iterations(30);

class Pending : public MonoBehaviour {
  ENGINE_OBJECT(Pending, MonoBehaviour)

 public:
  void Call() {}
  static void Declare(Declaration<Pending>& d) { d.Method("Call", &Pending::Call); }
};
ENGINE_REGISTER(Pending)

// 100,000 pending calls over 1,000 owners and ten names; each iteration cancels one
// random owner's name and asks for as many calls again, then runs a frame.
void NamedInvokes(benchmark::State& state) {
  World world(WorldOptions{1.0 / 60.0, 0});
  std::vector<Ref<Pending>> owners;
  for (int i = 0; i < 1000; ++i) owners.push_back(GameObject::Create("Owner")->AddComponent<Pending>());
  std::vector<std::string> names;
  for (int n = 0; n < 10; ++n) names.push_back("Call" + std::to_string(n));
  for (int k = 0; k < 100000; ++k)
    owners[static_cast<size_t>(k % 1000)]->Invoke(names[static_cast<size_t>((k / 1000) % 10)], 1000 + static_cast<float>(k % 97));
  for (auto _ : state) {
    for (int c = 0; c < 100; ++c) {
      auto& owner = owners[static_cast<size_t>(Random::Range(0, 1000))];
      const std::string& name = names[static_cast<size_t>(Random::Range(0, 10))];
      owner->CancelInvoke(name);
      for (int r = 0; r < 10; ++r) owner->Invoke(name, 1000 + Random::Range(0.0f, 97.0f));
    }
    world.Step();
  }
  state.counters["pending"] = static_cast<double>(world.pendingInvokes());
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(NamedInvokes)->Unit(benchmark::kMicrosecond);

class Starter : public MonoBehaviour {
  ENGINE_OBJECT(Starter, MonoBehaviour)

 public:
  static IEnumerator Wait() { co_yield WaitUntil([] { return false; }); }
  void Update() override {
    for (int i = 0; i < 10000; ++i) StopCoroutine(StartCoroutine(Wait()));
  }
};
ENGINE_DEFINE_TYPE(Starter)

void CoroutineStartStop(benchmark::State& state) {
  World world(WorldOptions{1.0 / 60.0, 0});
  GameObject::Create("Starter")->AddComponent<Starter>();
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(CoroutineStartStop)->Unit(benchmark::kMillisecond);

}  // namespace bench

BENCHMARK_MAIN();
