// Steady frames of whole scenes as `play` runs them: every shipped scene, and the first
// level with the player at the computer and its desktop open (messenger window, taskbar
// clock, notification area). One frame per iteration, after the scene has settled. Run it
// on one core (taskset -c N build/bench/scene_frame_bench).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/runner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/application.h"
#include "engine/math/vector3.h"

namespace bench {

using namespace engine;

// A scene loaded into its own world, saved data in a scratch folder.
struct LoadedScene {
  explicit LoadedScene(const std::string& scene) {
    dataDir = std::filesystem::temp_directory_path() / ("scene_frame_bench_" + std::to_string(::getpid()));
    world = std::make_unique<World>(WorldOptions{1.0 / 60.0, 0});
    Application::Reset();
    ApplicationConfig config;
    config.persistentDataPath = dataDir.string();
    config.dataPath = (dataDir / "Game_Data").string();
    Application::Configure(config);
    Application::SetPlaying(true);
    Resources::SetRoot(app::DefaultAssetsDir());
    std::string error;
    ok = SceneManager::LoadSceneNow(scene, &error);
    if (!ok) this->error = error;
  }
  ~LoadedScene() {
    world.reset();
    Application::Reset();
    Resources::SetRoot("data");
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  void Play(const std::string& script) {
    if (InputService* input = world->GetService<InputService>()) input->PlayScript(ParseInputScript(script, "bench"));
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world->Step();
  }

  std::filesystem::path dataDir;
  std::unique_ptr<World> world;
  bool ok = false;
  std::string error;
};

void Measure(benchmark::State& state, LoadedScene& scene) {
  if (!scene.ok) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  for (auto _ : state) scene.world->Step();
}

// Enter the screen view, then open the messenger from its taskbar button.
constexpr const char* kOpenMessenger =
    "0.5 key down E\n"
    "0.6 key up E\n"
    "2.0 mouse move 200 20\n"
    "2.1 mouse down 0\n"
    "2.2 mouse up 0\n";

void BM_Level1AtTheComputer(benchmark::State& state) {
  LoadedScene scene("Level1");
  if (scene.ok) {
    Ref<GameObject> player = GameObject::Find("Player");
    Ref<GameObject> computer = GameObject::Find("Computer");
    if (!player || !computer) {
      state.SkipWithError("no player or computer in the level");
      return;
    }
    // Where the desktop demo stands its player: in front of the screen, in its trigger.
    player->transform()->set_position(computer->transform()->TransformPoint(Vector3(0, 1, -1.4f)));
    scene.Play(kOpenMessenger);
    scene.Run(180);
    Ref<GameObject> window = GameObject::Find("Computer/DesktopCanvas/Desktop/MessengerWindow");
    if (!window || !window->activeInHierarchy()) {
      state.SkipWithError("the messenger window did not open");
      return;
    }
  }
  Measure(state, scene);
}
BENCHMARK(BM_Level1AtTheComputer)->Unit(benchmark::kMicrosecond);

void BM_DesktopDemoOpen(benchmark::State& state) {
  LoadedScene scene("DesktopDemo");
  scene.Play(kOpenMessenger);
  scene.Run(180);
  Measure(state, scene);
}
BENCHMARK(BM_DesktopDemoOpen)->Unit(benchmark::kMicrosecond);

void BM_SceneFrame(benchmark::State& state, const char* name) {
  LoadedScene scene(name);
  scene.Run(60);
  Measure(state, scene);
}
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
