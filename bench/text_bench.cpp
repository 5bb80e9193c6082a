// The text package in the frame: 1 000 rising labels whose texts all change every frame,
// with 10 text-changed listeners (one rebuild and ten listener calls per label and frame),
// the same labels left to change their texts by themselves, and 10 000 routines waiting
// on the labels' shared pauses. Counters give the cost per label or routine.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/text/tmp_text.h"
#include "game/samples/text/rising_label.h"

namespace bench {

using namespace engine;

constexpr int kLabels = 1000;
constexpr int kListeners = 10;
constexpr int kRoutines = 10000;

// Gives every label a new text each frame, after the labels' own steps.
class Retexter : public MonoBehaviour {
  ENGINE_OBJECT(Retexter, MonoBehaviour)

 public:
  std::vector<Ref<game::RisingLabel>> labels;
  float frame = 0;
  void LateUpdate() override {
    frame += 1;
    for (auto& l : labels)
      if (l->labelText) l->labelText->SetText("{0}", frame);
  }
};
ENGINE_DEFINE_TYPE(Retexter)

class Waiter : public MonoBehaviour {
  ENGINE_OBJECT(Waiter, MonoBehaviour)

 public:
  IEnumerator Pauses(int seed) {
    for (int i = seed;; ++i) co_yield game::RisingLabel::pauseWaits[static_cast<size_t>(i % 20)];
  }
};
ENGINE_DEFINE_TYPE(Waiter)

void PerItem(benchmark::State& state, const char* name, int count) {
  state.counters[name] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * count);
}

std::vector<Ref<game::RisingLabel>> MakeLabels() {
  auto cam = GameObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  cam->AddComponent<Camera>();
  std::vector<Ref<game::RisingLabel>> labels;
  for (int i = 0; i < kLabels; ++i) {
    auto go = GameObject::Create("Label");
    go->transform()->set_position(Vector3(static_cast<float>(i % 40), 0, static_cast<float>(i / 40)));
    labels.push_back(go->AddComponent<game::RisingLabel>());
  }
  return labels;
}

void BM_RisingLabelsAllRetexted(benchmark::State& state) {
  World world(WorldOptions{1.0 / 64.0});
  std::vector<int> ids;
  long long calls = 0;
  for (int i = 0; i < kListeners; ++i)
    ids.push_back(TMPro_EventManager::TEXT_CHANGED_EVENT.Add([&calls](Object*) { ++calls; }));
  auto driver = GameObject::Create("Driver")->AddComponent<Retexter>();
  driver->labels = MakeLabels();
  world.Step(2);
  calls = 0;
  for (auto _ : state) world.Step();
  if (calls != static_cast<long long>(state.iterations()) * kLabels * kListeners)
    state.SkipWithError("not every label was rebuilt once per frame");
  PerItem(state, "per_label", kLabels);
}
BENCHMARK(BM_RisingLabelsAllRetexted)->Unit(benchmark::kMicrosecond);

void BM_RisingLabelsOnTheirOwn(benchmark::State& state) {
  World world(WorldOptions{1.0 / 64.0});
  for (int i = 0; i < kListeners; ++i) TMPro_EventManager::TEXT_CHANGED_EVENT.Add([](Object*) {});
  MakeLabels();
  world.Step(2);
  for (auto _ : state) world.Step();
  PerItem(state, "per_label", kLabels);
}
BENCHMARK(BM_RisingLabelsOnTheirOwn)->Unit(benchmark::kMicrosecond);

void BM_WaitForSecondsRoutines(benchmark::State& state) {
  World world;
  auto owner = GameObject::Create("routines")->AddComponent<Waiter>();
  for (int i = 0; i < kRoutines; ++i) owner->StartCoroutine(owner->Pauses(i));
  world.Step();
  for (auto _ : state) world.Step();
  PerItem(state, "per_routine", kRoutines);
}
BENCHMARK(BM_WaitForSecondsRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
