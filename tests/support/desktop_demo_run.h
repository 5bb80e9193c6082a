#pragma once
// A run of the desktop demo scene over a data folder of its own, with no preferences left
// from an earlier run, as the shipped input scripts expect.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/io/application.h"
#include "engine/io/player_prefs.h"
#include "support/restartable_run.h"

namespace testing_support {

class DesktopDemoRun : public RestartableRun {
 protected:
  // Runs on every start before the scene loads, for files a fixture puts in the folder.
  virtual void BeforeLoad() {}

  void OnRestart() override {
    engine::ApplicationConfig c;
    c.persistentDataPath = dir.str();
    c.dataPath = dir.str() + "/Game_Data";
    engine::Application::Configure(c);
    BeforeLoad();
    engine::Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    engine::PlayerPrefs::Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::Log::Clear();
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
  }
  void TearDown() override {
    engine::PlayerPrefs::Reset();
    RestartableRun::TearDown();
  }
  void RunTo(float seconds) {
    world->RunUntil([seconds] { return engine::Time::unscaledTime() >= seconds; }, 2000);
  }
};

}  // namespace testing_support
