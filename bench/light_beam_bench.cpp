// A frame of 1,000 default light beams seen by one camera, with distance fade on: the
// fade loops, the camera-dependent uploads and the recorded draws. The counter gives the
// cost per beam.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/render/camera.h"
#include "engine/render/render_log.h"
#include "game/effects/light_shaft.h"

namespace bench {

using namespace engine;

constexpr int kBeams = 1000;

void BM_LightBeamFrame(benchmark::State& state) {
  const std::string data = (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string();
  Resources::SetRoot(data);
  World world;
  Ref<GameObject> eye = GameObject::Create("Main Camera");
  eye->set_tag("MainCamera");
  eye->transform()->set_position(Vector3(0, 0, -30));
  eye->AddComponent<Camera>()->set_farClipPlane(200);
  // A wall of beams, 40 x 25, all in view.
  for (int i = 0; i < kBeams; ++i) {
    Ref<GameObject> go = GameObject::Create("Beam");
    go->transform()->set_position(Vector3(static_cast<float>(i % 40) - 20.0f, static_cast<float>(i / 40) - 12.0f, 0));
    Ref<game::LightShaft> beam = go->AddComponent<game::LightShaft>();
    beam->DistanceFadeStart = 20;
    beam->DistanceFadeEnd = 60;
  }
  world.Step(2);  // geometry built, fade loops running
  if (RenderLog::Count(RenderCommandKind::DrawMesh) != kBeams) state.SkipWithError("not every beam was drawn");
  for (auto _ : state) world.Step();
  state.counters["per_beam"] =
      benchmark::Counter(kBeams, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * kBeams);
  Resources::SetRoot("data");
}
BENCHMARK(BM_LightBeamFrame)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
