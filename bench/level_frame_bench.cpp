// One frame of each shipped scene as the runner plays it: the scene loaded from data/,
// a second of frames to settle, then steady frames. Run it on one core
// (taskset -c N build/bench/level_frame_bench).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/runner.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/io/application.h"

namespace bench {

using namespace engine;

void BM_SceneFrame(benchmark::State& state, const char* scene) {
  // All scenes use this one folder, so it is emptied first: nothing saved by an earlier scene or
  // run can affect this one.
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "level_frame_bench";
  std::filesystem::remove_all(data);
  World world;
  // Clears settings left by the previous scene's benchmark, which ran in the same process, before
  // the new configuration goes in.
  Application::Reset();
  ApplicationConfig config;
  config.persistentDataPath = data.string();
  config.dataPath = (data / "Game_Data").string();
  Application::Configure(config);
  Application::SetPlaying(true);
  Resources::SetRoot(app::DefaultAssetsDir());
  std::string error;
  // The scene has to be loaded before any step; a failed load marks this benchmark as skipped with
  // the loader's message and leaves the other scenes to run.
  if (!SceneManager::LoadSceneNow(scene, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  world.Step(60);
  // The scene is not reloaded between iterations, so each one plays the next frame and the result
  // is a mean over successive frames, not one frame repeated.
  for (auto _ : state) world.Step();
  // The root outlives this function, so it is pointed back at "data" for whatever runs next.
  Resources::SetRoot("data");
  Application::Reset();
  std::filesystem::remove_all(data);
}

// The second argument only labels the result; the string after it is what reaches `scene` and
// picks the scene to load.
BENCHMARK_CAPTURE(BM_SceneFrame, Level1, "Level1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, Level2, "Level2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, TestLevel, "TestLevel")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, MainMenu, "MainMenu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, Demo, "Demo")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, DesktopDemo, "DesktopDemo")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, EffectsDemo, "EffectsDemo")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, KillerTest, "KillerTest")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, LightBeamDemo, "LightBeamDemo")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, MessengerDemo, "MessengerDemo")->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
