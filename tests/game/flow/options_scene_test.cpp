// The options as the shipped scenes carry them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/application.h"
#include "engine/render/quality_settings.h"
#include "game/effects/analog_video_effect.h"
#include "game/flow/detail_settings_panel.h"
#include "game/flow/quality_settings_applier.h"
#include "game/flow/unlock_progress.h"
#include "game/flow/unlock_switches.h"
#include "game/flow/volume_settings.h"
#include "support/game_data.h"

using namespace engine;
using namespace game;

namespace {

class OptionsScene : public ::testing::Test {
 protected:
  OptionsScene() {
    Log::SetCapture(true);
    Log::Clear();
  }
  ~OptionsScene() override { Log::SetCapture(false); }
  void Load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow(scene, &error)) << error;
    // The killer hunts the player; this is about the options.
    if (Ref<GameObject> killer = GameObject::Find("Killer")) killer->SetActive(false);
  }
  void RunTo(double t) {
    while (Time::unscaledTimeAsDouble() < t - 1e-9) world_.Step();
  }

  World world_{WorldOptions{1.0 / 60.0, 0}};
  testing_support::GameData data_;
};

// Today's demos keep the keys: every playable scene holds simple controls.
TEST_F(OptionsScene, EveryPlayableSceneKeepsTheKeysAt200FramesASecond) {
  for (const char* scene : {"MainMenu", "Level1", "Level2", "TestLevel"}) {
    SCOPED_TRACE(scene);
    World w{WorldOptions{1.0 / 60.0, 0}};
    Load(scene);
    w.Step(2);
    ASSERT_TRUE(QualitySettingsApplier::instance);
    EXPECT_TRUE(QualitySettingsApplier::instance->simpleControls);
    EXPECT_EQ(Application::targetFrameRate(), QualitySettingsApplier::kSimpleFrameRate);
  }
}

// The menu's detail choice and the unlock switches reach every level.
TEST_F(OptionsScene, EveryLevelCarriesTheDetailPanelAndTheUnlockPieces) {
  for (const char* scene : {"Level1", "Level2"}) {
    SCOPED_TRACE(scene);
    World w{WorldOptions{1.0 / 60.0, 0}};
    Load(scene);
    w.Step(2);
    ASSERT_TRUE(DetailSettingsPanel::instance);
    EXPECT_TRUE(DetailSettingsPanel::instance->detailHigh);
    EXPECT_EQ(FindObjectsOfType<UnlockSwitches>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<UnlockProgress>().size(), 1u);
    EXPECT_TRUE(UnlockProgress::instance);
  }
}

TEST_F(OptionsScene, TheDemoSwitchesTheGlowPicksATextureLevelAndMutesAndUnmutes) {
  Load("Level1");
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/options_demo.txt"));
  auto effect = FindObjectOfType<AnalogVideoEffect>();
  ASSERT_TRUE(effect);
  auto volume = FindObjectOfType<VolumeSettings>();
  ASSERT_TRUE(volume);
  RunTo(0.2);
  EXPECT_TRUE(effect->settings->glowEnabled);
  RunTo(1.8);
  EXPECT_FALSE(effect->settings->glowEnabled);
  EXPECT_TRUE(effect->settings->overlayEnabled);
  EXPECT_EQ(QualitySettings::globalTextureMipmapLimit(), 1);
  EXPECT_TRUE(volume->muted);
  RunTo(3.0);
  EXPECT_FALSE(volume->muted);
  // The first start finds no stored volume: minus infinity, then the slider's 0.8.
  std::vector<float> decibels;
  for (auto& c : volume->mixer->changes()) decibels.push_back(c.value);
  ASSERT_GE(decibels.size(), 4u);
  EXPECT_EQ(decibels.front(), -std::numeric_limits<float>::infinity());
  const float full = 20.0f * std::log10(0.8f);
  EXPECT_NEAR(decibels[1], full, 1e-4f);
  // The slider is also the music player's volume control: its first run stores full
  // volume, which unmuting returns to.
  EXPECT_NEAR(decibels.back(), 0.0f, 1e-4f);
  bool sawMuted = false;
  for (float d : decibels) sawMuted = sawMuted || std::fabs(d + 60.0f) < 1e-3f;
  EXPECT_TRUE(sawMuted);
  for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
}

}  // namespace
