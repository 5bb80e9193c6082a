#pragma once
// A run of the game over one persistent data folder of its own; Restart() begins a new
// run over the same folder, as a restart of the game would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"

namespace testing_support {

class RestartableRun : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = engine::Resources::root();
    Restart();
  }
  void TearDown() override {
    world.reset();
    engine::Application::Reset();
    engine::Resources::SetRoot(previousRoot);
  }
  void Restart() {
    world.reset();
    world = std::make_unique<engine::World>();
    engine::ApplicationConfig c;
    c.persistentDataPath = dir.str();
    engine::Application::Configure(c);
    OnRestart();
  }
  // What every run of a fixture sets up beyond the folder.
  virtual void OnRestart() {}

  engine::test::TempDir dir;
  std::unique_ptr<engine::World> world;
  std::string previousRoot;
};

}  // namespace testing_support
