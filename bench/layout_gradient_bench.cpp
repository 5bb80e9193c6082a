// The keyed vertex gradient on strips of 2, 2 000 and 20 000 triangles with 0, 2 and 8
// stops (the output vertex count is reported), and one layout rebuild of a cell grid and
// a flow group of 10, 100 and 1 000 children.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "game/desktop/kit/cell_grid_layout.h"
#include "game/desktop/kit/flow_layout_group.h"
#include "game/desktop/kit/vertex_gradient_effect.h"

namespace bench {

using namespace engine;
using namespace game;

// A row of `quads` unit-high quads over x 0..1000.
VertexHelper Strip(int quads) {
  // Each quad brings four vertices of its own, so neighbours repeat their shared edge instead of
  // sharing indices: two quads give 8 vertices and 4 triangles.
  VertexHelper vh;
  const float w = 1000.0f / static_cast<float>(quads);
  for (int q = 0; q < quads; ++q) {
    const float x = w * static_cast<float>(q);
    // Read before the AddVert calls, so the indices below refer to this quad's own corners, which
    // follow in the order base to base + 3.
    const int base = vh.currentVertCount();
    const Color32 white(255, 255, 255, 255);
    vh.AddVert(Vector3(x, 0, 0), white, Vector4(0, 0, 0, 0));
    vh.AddVert(Vector3(x, 10, 0), white, Vector4(0, 1, 0, 0));
    vh.AddVert(Vector3(x + w, 10, 0), white, Vector4(1, 1, 0, 0));
    vh.AddVert(Vector3(x + w, 0, 0), white, Vector4(1, 0, 0, 0));
    vh.AddTriangle(base, base + 1, base + 2);
    vh.AddTriangle(base + 2, base + 3, base);
  }
  return vh;
}

// Interior keys: none, two colour keys, or six colour and two alpha keys.
Gradient WithStops(int stops) {
  // The keys at 0 and 1 are there for every stop count; `stops` counts only the interior keys put
  // between them.
  std::vector<GradientColorKey> colours{GradientColorKey(Color::black(), 0)};
  std::vector<GradientAlphaKey> alphas{GradientAlphaKey(1, 0)};
  // At most six stops become colour keys and the rest become alpha keys: 8 splits into 6 and 2,
  // while 2 gives two colour keys and no alpha key.
  const int colourStops = stops > 6 ? 6 : stops;
  // Times stay below 0.7, evenly spaced: six colour stops land on 0.1 to 0.6, and two on about
  // 0.23 and 0.47. The alpha keys below start at 0.8, so no two interior keys share a time.
  for (int k = 1; k <= colourStops; ++k)
    colours.emplace_back(Color(0.1f * k, 0.5f, 1, 1), 0.7f * static_cast<float>(k) / static_cast<float>(colourStops + 1));
  for (int k = 0; k < stops - colourStops; ++k) alphas.emplace_back(0.5f, 0.8f + 0.1f * static_cast<float>(k));
  colours.emplace_back(Color::white(), 1);
  alphas.emplace_back(1, 1);
  Gradient g;
  g.SetKeys(colours, alphas);
  return g;
}

// Argument 0 is the triangle count, halved because each quad holds two; argument 1 is the number
// of interior stops.
void BM_VertexGradient(benchmark::State& state) {
  World world;
  auto effect = GameObject::Create("Effect")->AddComponent<VertexGradientEffect>();
  effect->set_gradient(WithStops(static_cast<int>(state.range(1))));
  const VertexHelper source = Strip(static_cast<int>(state.range(0)) / 2);
  VertexHelper vh;
  for (auto _ : state) {
    // ModifyMesh changes the helper in place, so every iteration starts again from the untouched
    // strip; otherwise it would work on its own earlier output. The copy is part of the measured
    // time.
    vh = source;
    effect->ModifyMesh(vh);
    benchmark::DoNotOptimize(vh.vertices().data());
  }
  // Taken from the last iteration's result, which matches the others because each starts from the
  // same source.
  state.counters["vertices_out"] = static_cast<double>(vh.currentVertCount());
  state.counters["triangles_out"] = static_cast<double>(vh.currentIndexCount() / 3);
}
BENCHMARK(BM_VertexGradient)->ArgsProduct({{2, 2000, 20000}, {0, 2, 8}})->Unit(benchmark::kMicrosecond);

template <class Group>
void BM_LayoutRebuild(benchmark::State& state) {
  World world;
  auto root = GameObject::Create("Group")->AddComponent<RectTransform>();
  root->set_sizeDelta(Vector2(1000, 1000));
  root->gameObject()->AddComponent<Group>();
  // Widths cycle through 20 to 60 and heights through 20 to 40, so the size pattern repeats every
  // 15 children; child 7 is 40 wide and 30 high.
  for (int i = 0; i < state.range(0); ++i) {
    auto child = GameObject::Create("Child" + std::to_string(i))->AddComponent<RectTransform>();
    child->SetParent(Ref<Transform>(root.get()), false);
    child->set_sizeDelta(Vector2(static_cast<float>(20 + i % 5 * 10), static_cast<float>(20 + i % 3 * 10)));
  }
  // The rebuild is called directly, without stepping the world, so no other frame work is in the
  // time.
  for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
}
BENCHMARK_TEMPLATE(BM_LayoutRebuild, CellGridLayout)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LayoutRebuild, FlowLayoutGroup)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace bench
BENCHMARK_MAIN();
