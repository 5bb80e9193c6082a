// The physics step under load: 500 boxes dropped onto a floor, settling, with 200
// raycasts in every fixed step. Each frame here is one fixed step (dt 0.02); the
// "per_step" counter is the wall time of one step, raycasts and messages included.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Casts a grid of rays straight down over the pile in every fixed step.
class RayProbe : public MonoBehaviour {
  ENGINE_OBJECT(RayProbe, MonoBehaviour)

 public:
  int rays = 200;
  int hits = 0;
  void FixedUpdate() override {
    RaycastHit hit;
    for (int i = 0; i < rays; ++i) {
      float x = -19.0f + 2.0f * static_cast<float>(i % 20);
      float z = -15.0f + 3.0f * static_cast<float>(i / 20);
      if (Physics::Raycast(Vector3(x, 30, z), Vector3::down(), hit, 50.0f)) ++hits;
    }
  }
};
ENGINE_DEFINE_TYPE(RayProbe)

}  // namespace engine

namespace {

using namespace engine;

constexpr int kBodies = 500;
constexpr int kRays = 200;

std::unique_ptr<World> MakeScene(int rays) {
  auto world = std::make_unique<World>(WorldOptions{0.02, 0});
  auto floor = GameObject::Create("Floor");
  floor->transform()->set_position(Vector3(0, -0.5f, 0));
  floor->AddComponent<BoxCollider>()->set_size(Vector3(60, 1, 60));
  // A 25 x 20 grid of boxes, turned and dropped from three heights, so they tumble and
  // some land against their neighbours.
  for (int i = 0; i < kBodies; ++i) {
    auto box = GameObject::Create("Box");
    box->transform()->set_position(Vector3(-19.2f + 1.6f * static_cast<float>(i % 25), 1.0f + 0.8f * static_cast<float>(i % 3),
                                           -15.2f + 1.6f * static_cast<float>(i / 25)));
    box->transform()->set_eulerAngles(Vector3(static_cast<float>(i % 7) * 5.0f, static_cast<float>(i % 11) * 8.0f, 0));
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
  }
  if (rays > 0) GameObject::Create("Probe")->AddComponent<RayProbe>()->rays = rays;
  return world;
}

// The first five seconds: falling, stacking, coming to rest.
void BM_SettleWithRaycasts(benchmark::State& state) {
  constexpr int kSteps = 250;
  const int rays = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = MakeScene(rays);
    state.ResumeTiming();
    world->Step(kSteps);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSteps, benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_SettleWithRaycasts)->Arg(kRays)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// Steps after the pile has come to rest.
void BM_RestingWithRaycasts(benchmark::State& state) {
  auto world = MakeScene(kRays);
  world->Step(500);
  for (auto _ : state) world->Step();
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_RestingWithRaycasts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
