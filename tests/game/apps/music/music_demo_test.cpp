/*
 * Plays a recorded input script against the demo desktop and checks the music player at moments
 * between the scripted actions. RunTo moves the run forward to a given time, so the checks depend
 * on the script's timing: if an action moves in the script, the times here must move with it. The
 * screen is looked up once and its state is read directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/player_prefs.h"
#include "game/apps/music/music_player_screen.h"
#include "game/apps/music/player_control_element.h"
#include "support/log_problems.h"
#include "support/desktop_demo_run.h"

namespace {

using namespace engine;
using namespace game;

class MusicDemo : public testing_support::DesktopDemoRun {};

// The shipped music window driven by its script: play, next, shuffle, a random next and a
// seek, with the shuffle switch saved under the profile's prefix.
TEST_F(MusicDemo, PlaysSkipsShufflesAndSeeks) {
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/music_demo.txt"));
  Ref<MusicPlayerScreen> screen = FindObjectOfType<MusicPlayerScreen>(true);  // its window starts hidden
  ASSERT_TRUE(screen);
  RunTo(2.9f);
  EXPECT_FALSE(screen->audioSource->isPlaying()) << "start loads the first song without playing it";
  RunTo(3.5f);
  EXPECT_TRUE(screen->audioSource->isPlaying());
  EXPECT_EQ(screen->currentIndex, 0);
  RunTo(4.5f);
  EXPECT_EQ(screen->currentIndex, 1);
  RunTo(5.5f);
  EXPECT_TRUE(screen->shuffle);
  // The song before this step was index 1, so a shuffle that picked the current song again would
  // fail here.
  EXPECT_NE(screen->currentIndex, 1) << "a shuffled next never stays";
  // The saved key is the profile's prefix followed by the control's own key; either part alone
  // would not find the value.
  EXPECT_EQ(PlayerPrefs::GetString(std::string(UserAccountSetup::kDefaultKeyPrefix) + PlayerControlElement::kShuffleKey),
            PlayerControlElement::kOnWord);
  const float before = screen->audioSource->time();
  RunTo(6.3f);
  EXPECT_GT(screen->audioSource->time(), before + 0.5f) << "the seek bar click jumps ahead";
  EXPECT_EQ(testing_support::LogProblems(), "");
}

}  // namespace
