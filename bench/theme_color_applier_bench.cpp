// One frame of the desktop with 100 and with 1,000 themed images, in live-update mode
// (every applier writes its colour each frame) and in once mode (each applied at start and
// switched itself off). The per-applier figure is the frame time over the count.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/scriptable_object.h"
#include "engine/ui/image.h"
#include "game/desktop/shell/theme_color_applier.h"

namespace bench {

using namespace engine;
using namespace game;

void ThemeFrame(benchmark::State& state, bool live) {
  const int count = static_cast<int>(state.range(0));
  auto world = std::make_unique<World>();
  Ref<ThemePalette> palette = ScriptableObject::CreateInstance<ThemePalette>();
  palette->liveUpdate = live;
  palette->accentMode = 1;
  Ref<GameObject> root = GameObject::Create("Themed");
  root->SetActive(false);
  for (int i = 0; i < count; ++i) {
    Ref<GameObject> go = GameObject::Create("Image");
    go->transform()->SetParent(root->transform(), false);
    go->AddComponent<Image>();
    Ref<ThemeColorApplier> a = go->AddComponent<ThemeColorApplier>();
    a->palette = palette;
    a->target = ThemeTarget::Image;
    a->colorSlot = i % 2 ? ThemeColorSlot::Accent : ThemeColorSlot::Color3;
    a->keepAlpha = i % 3 == 0;
  }
  root->SetActive(true);
  world->Step(2);
  for (auto _ : state) world->Step();
  state.counters["appliers"] = count;
  state.counters["per_applier_s"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_ThemeLive(benchmark::State& state) { ThemeFrame(state, true); }
void BM_ThemeOnce(benchmark::State& state) { ThemeFrame(state, false); }

BENCHMARK(BM_ThemeLive)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThemeOnce)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
