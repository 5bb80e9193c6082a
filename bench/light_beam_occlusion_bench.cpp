// A frame of 100 beams with raycast occluders, processing every frame or every third,
// among 100 or 1,000 box colliders. The frame includes the beams' own draws; the
// baseline without occluders tells what the occlusion adds.
//   args: occluders on (0/1), frame interval, colliders. Run from the build folder: the
//   data folder is found from the source path the compiler was given.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/effects/light_shaft.h"
#include "game/effects/light_shaft_occlusion.h"

namespace bench {

using namespace engine;

constexpr int kBeams = 100;

void BM_OccludedBeams(benchmark::State& state) {
  const bool occluders = state.range(0) != 0;
  const int interval = static_cast<int>(state.range(1));
  const int colliders = static_cast<int>(state.range(2));
  const std::string data = (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string();
  Resources::SetRoot(data);
  World world;
  game::LightShaftOcclusionBase::RandomFirstFrame = true;
  Ref<GameObject> eye = GameObject::Create("Main Camera");
  eye->set_tag("MainCamera");
  eye->transform()->set_position(Vector3(0, 20, -40));
  eye->AddComponent<Camera>()->set_farClipPlane(300);
  // Beams 10 x 10 over the floor, pointing down; boxes scattered below them.
  for (int i = 0; i < kBeams; ++i) {
    Ref<GameObject> go = GameObject::Create("Beam");
    go->transform()->set_position(Vector3(static_cast<float>(i % 10) * 4.0f - 20.0f, 4, static_cast<float>(i / 10) * 4.0f));
    go->transform()->set_eulerAngles(Vector3(90, 0, 0));
    Ref<game::LightShaft> beam = go->AddComponent<game::LightShaft>();
    beam->RangeEnd = 6;
    if (occluders) {
      Ref<game::LightShaftRaycastOcclusion> o = go->AddComponent<game::LightShaftRaycastOcclusion>();
      o->FrameInterval = interval;
      o->SideRayShare = 0.75f;
    }
  }
  for (int i = 0; i < colliders; ++i) {
    const int side = colliders >= 1000 ? 32 : 10;
    Ref<GameObject> box = GameObject::Create("Box");
    box->transform()->set_position(Vector3(static_cast<float>(i % side) * (40.0f / side) - 20.0f, 0.5f,
                                           static_cast<float>((i / side) % side) * (40.0f / side)));
    // Wide enough that the side rays of the beam above land on it too.
    box->AddComponent<BoxCollider>()->set_size(colliders >= 1000 ? Vector3(1.2f, 1, 1.2f) : Vector3(3, 1, 3));
  }
  world.Step(4);  // every occluder has processed at least once
  int clipped = 0;
  for (const Ref<game::LightShaftRaycastOcclusion>& o : FindObjectsOfType<game::LightShaftRaycastOcclusion>())
    clipped += o->HasPlane();
  if (occluders && clipped == 0) state.SkipWithError("no beam was clipped");
  for (auto _ : state) world.Step();
  state.counters["clipped"] = clipped;
  state.counters["per_beam"] =
      benchmark::Counter(kBeams, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Resources::SetRoot("data");
}
BENCHMARK(BM_OccludedBeams)
    ->ArgNames({"occluders", "interval", "colliders"})
    ->Args({0, 1, 100})
    ->Args({1, 1, 100})
    ->Args({1, 3, 100})
    ->Args({0, 1, 1000})
    ->Args({1, 1, 1000})
    ->Args({1, 3, 1000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
