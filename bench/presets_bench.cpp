// The preset table's build on first access, and the start-up of many appliers whose
// object names are spread over the table's names and aliases.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/presets/named_preset_applier.h"

namespace bench {

using namespace engine;
using game::NamedPreset;
using game::NamedPresetTable;

void BM_PresetTableFirstAccess(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    state.PauseTiming();
    NamedPresetTable::Clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(NamedPresetTable::Presets().get());
  }
}
BENCHMARK(BM_PresetTableFirstAccess)->Unit(benchmark::kMicrosecond);

void BM_ApplierStartUp(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> names;
  {
    World world;
    for (const NamedPreset& p : *NamedPresetTable::Presets()) {
      names.push_back(p.Name);
      names.insert(names.end(), p.Aliases->begin(), p.Aliases->end());
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<World> world;
    world.emplace();
    NamedPresetTable::Presets();  // built outside the measure: that is the other benchmark
    for (int i = 0; i < count; ++i)
      GameObject::Create(names[static_cast<size_t>(i) * 7919 % names.size()])->AddComponent<game::NamedPresetApplier>();
    state.ResumeTiming();
    world->Step();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ApplierStartUp)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace bench

BENCHMARK_MAIN();
