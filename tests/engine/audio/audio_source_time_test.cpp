/*
 * Checks the play position of a source that is already sounding. Written times are clamped to the
 * clip and appended to a static seek log, while setting the same clip again or playing a one-shot
 * leaves the position alone. SetUp stops 0.3 s into the clip, so a rewind would be visible.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// A 1 s clip at 10 frames a second.
struct TimeFixture : ::testing::Test {
  World world{WorldOptions{0.1, 0}};
  Ref<AudioClip> clip = AudioClip::Create("one second", 44100, 1, 44100);
  Ref<AudioSource> src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  void SetUp() override {
    src->set_clip(clip);
    src->Play();
    world.Step(3);
  }
};

TEST_F(TimeFixture, TimeWritesAreClampedToTheClipAndLogged) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float set, expect;
  };
  // NaN compares false with every number, so a clamp made of plain comparisons can let it through;
  // here it has to become 0.
  for (const Case& c : {Case{0.5f, 0.5f}, Case{-2.0f, 0.0f}, Case{nan, 0.0f}, Case{7.0f, 1.0f}}) {
    SCOPED_TRACE(c.set);
    src->set_time(c.set);
    EXPECT_FLOAT_EQ(src->time(), c.expect);
    ASSERT_FALSE(AudioSource::seekLog().empty());
    EXPECT_FLOAT_EQ(AudioSource::seekLog().back().time, c.expect);
  }
  EXPECT_EQ(AudioSource::seekLog().size(), 4u);
  // Moved to its end, the clip stops with the next frame.
  EXPECT_TRUE(src->isPlaying());
  world.Step();
  EXPECT_FALSE(src->isPlaying());
  src->set_time(0.5f);  // nothing sounds: nothing to move
  EXPECT_EQ(AudioSource::seekLog().size(), 4u);
  AudioSource::ClearPlayLog();
  EXPECT_TRUE(AudioSource::seekLog().empty());
}

TEST_F(TimeFixture, SettingTheSoundingClipNeitherRewindsNorStops) {
  const float before = src->time();
  src->set_clip(clip);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->time(), before);
  src->PlayOneShot(AudioClip::Create("blip", 4410, 1, 44100));
  EXPECT_EQ(src->clip(), clip);
  // 20 frames are 2 s, more than the 0.7 s the clip has left and the 0.1 s of the blip.
  world.Step(20);
  EXPECT_FALSE(src->isPlaying()) << "a clip at its end stops the source";
}

}  // namespace
