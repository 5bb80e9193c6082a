#pragma once
// The shipped game data for a test that loads the real levels: assets from data/, saved
// files in a fresh folder, the project's layers and navigation settings. Declared after
// the test's World, so that it goes first.
#include <string>

#include "engine/data/resources.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "engine/nav/navigation_settings.h"
#include "engine/physics/layer_mask.h"

namespace testing_support {

class GameData {
 public:
  GameData() : saved_(engine::Resources::root()) {
    engine::Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    engine::ApplicationConfig c;
    c.persistentDataPath = dir_.str();
    engine::Application::Configure(c);
    engine::LayerSettings::Reload();
    engine::NavigationSettings::Reload();
  }
  ~GameData() {
    engine::Application::Reset();
    engine::Resources::SetRoot(saved_);
  }
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

 private:
  engine::test::TempDir dir_;
  std::string saved_;
};

}  // namespace testing_support
