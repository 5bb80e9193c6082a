// The frame loop's own cost: one empty Update per behaviour, one resumption per routine
// that yields every frame. The counters give nanoseconds per call.
#include <benchmark/benchmark.h>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace bench {

using namespace engine;

constexpr int kCount = 10000;

class EmptyUpdate : public MonoBehaviour {
  ENGINE_OBJECT(EmptyUpdate, MonoBehaviour)

 public:
  void Update() override {}
};
ENGINE_DEFINE_TYPE(EmptyUpdate)

class Looper : public MonoBehaviour {
  ENGINE_OBJECT(Looper, MonoBehaviour)

 public:
  IEnumerator Forever() {
    while (true) co_yield nullptr;
  }
};
ENGINE_DEFINE_TYPE(Looper)

void PerCall(benchmark::State& state, const char* name) {
  state.counters[name] =
      benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_EmptyUpdate(benchmark::State& state) {
  World world;
  for (int i = 0; i < kCount; ++i) GameObject::Create("b")->AddComponent<EmptyUpdate>();
  world.Step();  // Start, and into the update list
  for (auto _ : state) world.Step();
  PerCall(state, "per_update");
}
BENCHMARK(BM_EmptyUpdate)->Unit(benchmark::kMicrosecond);

void BM_YieldEveryFrame(benchmark::State& state) {
  World world;
  auto owner = GameObject::Create("routines")->AddComponent<Looper>();
  for (int i = 0; i < kCount; ++i) owner->StartCoroutine(owner->Forever());
  world.Step();
  for (auto _ : state) world.Step();
  PerCall(state, "per_resume");
}
BENCHMARK(BM_YieldEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
