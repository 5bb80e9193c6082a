// Level1 loaded as the game loads it (the scene manager, a fresh world each time) beside a
// raw parse of the very JSON files that load reads, in one process. The figure that
// matters is the load's "x_parse" counter: its time over the raw parse's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"
#include "engine/data/scene_manager.h"
#include "engine/io/file.h"
#include "engine/nav/nav_mesh.h"

namespace bench {

using namespace engine;

const std::string& DataRoot() {
  static const std::string root = app::DefaultAssetsDir();
  return root;
}

std::vector<std::string>& FilesRead() {
  static std::vector<std::string> files;
  return files;
}

void LoadLevel1(benchmark::State& state) {
  std::string error;
  if (!SceneManager::LoadSceneNow("Level1", &error)) state.SkipWithError(error.c_str());
}

// The JSON files one Level1 load reads, in the order it reads them, as text in memory.
const std::vector<std::string>& Level1Texts() {
  static const std::vector<std::string> texts = [] {
    Resources::SetRoot(DataRoot());
    SetJsonFileObserver([](const std::string& path) { FilesRead().push_back(path); });
    {
      World world;
      SceneManager::LoadSceneNow("Level1");
    }
    SetJsonFileObserver(nullptr);
    std::vector<std::string> out;
    for (const std::string& f : FilesRead()) out.push_back(File::ReadAllText(f, FileKind::DataAsset));
    return out;
  }();
  return texts;
}

void ParseAll(const std::vector<std::string>& texts) {
  for (auto& t : texts) benchmark::DoNotOptimize(Json::parse(t));
}

// The raw parse's mean time over a few rounds, for the loads' ratio counter.
double RawParseSeconds() {
  static const double seconds = [] {
    const auto& texts = Level1Texts();
    ParseAll(texts);
    constexpr int kRounds = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) ParseAll(texts);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
  }();
  return seconds;
}

void BM_Level1RawParse(benchmark::State& state) {
  const auto& texts = Level1Texts();
  size_t bytes = 0;
  for (auto& t : texts) bytes += t.size();
  for (auto _ : state) ParseAll(texts);
  state.counters["files"] = static_cast<double>(texts.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Level1RawParse)->Unit(benchmark::kMillisecond);

// A fresh world per run; making it (and tearing down the last one) is not timed. With
// `bake` false the scene-loaded listeners, the navigation bake among them, are dropped.
template <class Fn>
void InFreshWorlds(benchmark::State& state, bool bake, Fn&& fn) {
  const double parse = RawParseSeconds();
  Resources::SetRoot(DataRoot());
  std::optional<World> world;
  for (auto _ : state) {
    state.PauseTiming();
    world.reset();
    world.emplace();
    if (!bake) SceneManager::sceneLoaded().Clear();
    state.ResumeTiming();
    fn();
  }
  world.reset();
  // Time per run over the raw parse's.
  state.counters["x_parse"] = benchmark::Counter(parse * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Level1Load(benchmark::State& state) {
  InFreshWorlds(state, true, [&] { LoadLevel1(state); });
}
BENCHMARK(BM_Level1Load)->Unit(benchmark::kMillisecond);

void BM_Level1LoadWithoutBake(benchmark::State& state) {
  InFreshWorlds(state, false, [&] { LoadLevel1(state); });
}
BENCHMARK(BM_Level1LoadWithoutBake)->Unit(benchmark::kMillisecond);

// The scene file staged and discarded: read, parsed and built with its prefabs and assets;
// no activation and no bake.
void BM_Level1Stage(benchmark::State& state) {
  const std::string path = DataRoot() + "/scenes/Level1.json";
  InFreshWorlds(state, false, [&] {
    StagedObjects staged = SceneLoader::Load(path);
    benchmark::DoNotOptimize(staged.roots().size());
  });
}
BENCHMARK(BM_Level1Stage)->Unit(benchmark::kMillisecond);

// The bake alone, as it runs after the load, on the loaded level.
void BM_Level1NavBake(benchmark::State& state) {
  Resources::SetRoot(DataRoot());
  World world;
  LoadLevel1(state);
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build());
  state.counters["polygons"] = NavMesh::polygonCount();
}
BENCHMARK(BM_Level1NavBake)->Unit(benchmark::kMillisecond);

}  // namespace bench

BENCHMARK_MAIN();
