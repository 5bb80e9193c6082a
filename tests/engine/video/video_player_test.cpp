/*
 * Steps a VideoPlayer through a world of fixed 0.1 second frames and checks its clock, state and
 * log. Play only requests playback: the next step prepares the source and later steps advance the
 * time, so step counts here are one higher than the playing time suggests. The tests cover
 * looping, stopping at the end, pausing, clamped values, files given by address and the input
 * script line that sets their format.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"

using namespace engine;

namespace {

// 10 frames a second, so times are exact in tenths.
struct VideoFixture : ::testing::Test {
  World world{WorldOptions{0.1, 0}};
  // 30 frames at 30 a second.
  Ref<VideoClip> clip = VideoClip::Create("Tape", 30, 30.0);  // one second
  Ref<GameObject> go = GameObject::Create("Screen");
  Ref<VideoPlayer> player = go->AddComponent<VideoPlayer>();

  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& r : VideoPlayer::log()) out.push_back(VideoPlayer::Describe(r));
    return out;
  }
};

TEST_F(VideoFixture, PreparesAFrameAfterPlayThenAdvancesWithScaledTimeAndSpeed) {
  player->set_clip(clip);
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->frameCount(), 0u);
  world.Step();
  EXPECT_TRUE(player->isPrepared());
  EXPECT_EQ(player->frameCount(), 30u);
  EXPECT_FLOAT_EQ(player->frameRate(), 30.0f);
  EXPECT_DOUBLE_EQ(player->time(), 0.0);
  world.Step(2);
  EXPECT_NEAR(player->time(), 0.2, 1e-6);
  player->set_playbackSpeed(2.0f);
  Time::set_timeScale(0.5f);
  world.Step();
  EXPECT_NEAR(player->time(), 0.3, 1e-6);  // 0.1 s x 0.5 scale x speed 2
  // The time scale is global, so it is put back for the tests that follow.
  Time::set_timeScale(1.0f);
}

TEST_F(VideoFixture, AtTheEndALoopingPlayerWrapsAndAnotherStopsOnItsLastFrame) {
  player->set_clip(clip);
  player->set_isLooping(true);
  player->Play();
  // The first step prepares and twelve advance to 1.2 s, which wraps to 0.2 in the one second
  // clip.
  world.Step(13);  // prepared, then 1.2 s
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time(), 0.2, 1e-6);

  player->set_isLooping(false);
  // Eight steps lead from 0.2 to 1.0; the ninth makes sure the end is passed despite rounding, and
  // the time is held at the length.
  world.Step(9);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(player->isPrepared());
  EXPECT_DOUBLE_EQ(player->time(), 1.0);
}

TEST_F(VideoFixture, PauseHoldsStopRewindsAndUnpreparesAndEveryChangeIsLogged) {
  player->set_clip(clip);
  player->Play();
  world.Step(4);
  player->Pause();
  world.Step(3);
  // One step to prepare and three of 0.1 s; the three steps after Pause add nothing.
  EXPECT_NEAR(player->time(), 0.3, 1e-6);
  player->set_time(5.0);  // clamped to the length
  EXPECT_DOUBLE_EQ(player->time(), 1.0);
  player->set_time(-1.0);
  EXPECT_DOUBLE_EQ(player->time(), 0.0);
  player->set_playbackSpeed(-3.0f);
  EXPECT_EQ(player->playbackSpeed(), 0.0f);
  player->Stop();
  EXPECT_FALSE(player->isPrepared());
  EXPECT_DOUBLE_EQ(player->time(), 0.0);
  // The log shows the values after clamping: the seek to 5 reads 1 and the speed of -3 reads 0.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"clip Tape", "play Tape at 0", "prepared Tape (1 s)", "pause Tape at 0.3",
                                               "seek Tape to 1", "seek Tape to 0", "speed 0", "stop Tape"}));
}

TEST_F(VideoFixture, AnAddressPlaysOnlyWhenItsFileExistsWithTheFormatSetForIt) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "video_player_test";
  fs::create_directories(dir);
  const std::string file = (dir / "clip.mp4").string();
  // The content is no video at all: the player needs the file to exist but does not decode it.
  std::ofstream(file) << "not decoded";

  player->set_source(VideoSource::Url);
  player->set_url((dir / "missing.mp4").string());
  EXPECT_FALSE(player->canSetPlaybackSpeed());
  player->Play();
  EXPECT_FALSE(player->isPlaying());

  player->set_url(file);
  player->Play();
  world.Step();
  EXPECT_EQ(player->frameCount(), VideoPlayer::kDefaultAddressFrameCount);
  EXPECT_FLOAT_EQ(player->frameRate(), VideoPlayer::kDefaultAddressFrameRate);

  // A scripted format, as a "video" input line sets it.
  std::vector<InputEvent> script = ParseInputScript("0 video " + file + " 48 24\n", "script");
  ASSERT_EQ(script.size(), 1u);
  world.GetService<InputService>()->PlayScript(std::move(script));
  world.Step();
  // Stop drops the prepared state, so the next Play prepares again and picks up the scripted
  // format: 48 frames at 24 a second make 2 seconds.
  player->Stop();
  player->Play();
  world.Step();
  EXPECT_EQ(player->frameCount(), 48u);
  EXPECT_DOUBLE_EQ(player->length(), 2.0);
  fs::remove_all(dir);
}

TEST(VideoScriptLine, BadLinesAreRefusedWithTheirReason) {
  // In turn: a missing rate, a count that is no number, a negative rate, and a rate that parses as
  // a float but is not a number.
  for (const char* line : {"0 video a.mp4 10", "0 video a.mp4 ten 30", "0 video a.mp4 10 -1", "0 video a.mp4 10 nan"})
    EXPECT_THROW(ParseInputScript(line, "script"), ParseError) << line;
}

}  // namespace
