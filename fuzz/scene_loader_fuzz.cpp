// libFuzzer target for scene and prefab data: any bytes as a scene file, loaded with the
// shipped prefabs and assets in a fresh world per input and committed as a scene load
// commits it. Bytes either load or are refused with a DataError; anything else (a crash,
// a sanitizer report, a leak, an escaping exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kSetUp = [] {
    engine::Resources::SetRoot(GAME_SOURCE_DIR "/data");
    return true;
  }();
  (void)kSetUp;
  engine::World world;
  try {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::StagedObjects staged = engine::SceneLoader::Load(engine::ParseJsonText(text, "fuzz.json"), "fuzz.json");
    staged.Commit(world.activeScene().handle);
  } catch (const engine::DataError&) {
  }
  return 0;
}
