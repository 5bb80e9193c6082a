// The start of a level with 1, 4 and 8 slotted computers: the load of the scene (each
// computer a copy of the shipped prefab), the binder's setup and the first frame, in
// which every computer's profile takes its preset password's stored form. That form is
// made once per preset text in a process, so the hash itself is timed apart beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/runner.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/io/application.h"
#include "engine/io/player_prefs.h"
#include "game/desktop/shell/secret_hash.h"

namespace bench {

namespace fs = std::filesystem;
using namespace engine;

// Removed again when the program ends.
struct Folder {
  fs::path path;
  ~Folder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// A data folder beside the shipped one: its folders linked, and scenes of its own.
const std::string& DataRoot() {
  static Folder folder;
  static const std::string root = [] {
    const fs::path real = app::DefaultAssetsDir();
    const fs::path dir = fs::temp_directory_path() / ("computer-slots-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    folder.path = dir;
    // The computers' chat logs and saved files land there too, not in the working folder.
    fs::create_directories(dir / "persistent");
    ApplicationConfig config;
    config.persistentDataPath = (dir / "persistent").string();
    config.dataPath = (dir / "persistent" / (config.productName + "_Data")).string();
    Application::Configure(config);
    for (const char* sub : {"assets", "prefabs", "project"}) fs::create_directory_symlink(real / sub, dir / sub);
    for (int n : {1, 4, 8}) {
      std::string objects = R"({"prefab": "Player", "id": 1, "name": "Player", "position": [0, 1.1, -1.4]})";
      std::string slots;
      for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(100 + i * 2), inner = std::to_string(101 + i * 2);
        objects += R"(, {"id": )" + id + R"(, "name": "Desk", "position": [)" + std::to_string(i * 4) +
                   R"(, 0, 0], "children": [{"prefab": "Computer", "id": )" + inner + "}]}";
        slots += std::string(i ? ", " : "") + R"({"screen": {"id": )" + inner +
                 R"(, "type": "ScreenFocusInteraction"}, "root": {"id": )" + inner + R"(, "type": "Transform"}})";
      }
      objects += R"(, {"id": 2, "name": "Slots", "components": [{"id": 3, "type": "ComputerSlotBinder", "fields": )"
                 R"({"setupAtAwake": true, "playerCamera": {"id": 1, "path": "Head/Camera", "type": "Camera"}, "slots": [)" +
                 slots + "]}}]}";
      std::ofstream(dir / "scenes" / ("Slots" + std::to_string(n) + ".json")) << R"({"objects": [)" << objects << "]}";
    }
    return dir.string();
  }();
  return root;
}

void BM_LevelStart(benchmark::State& state) {
  Resources::SetRoot(DataRoot());
  const std::string scene = "Slots" + std::to_string(state.range(0));
  for (auto _ : state) {
    World world;
    PlayerPrefs::DeleteAll();
    std::string error;
    if (!SceneManager::LoadSceneNow(scene, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    world.Step();
  }
  state.counters["computers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LevelStart)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_PresetPasswordHash(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(game::SecretHash::Hash("1234"));
}
BENCHMARK(BM_PresetPasswordHash)->Unit(benchmark::kMillisecond);

}  // namespace bench

BENCHMARK_MAIN();
