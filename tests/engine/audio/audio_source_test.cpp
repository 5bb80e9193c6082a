/*
 * Checks how plays, one-shots, stops and volume changes of a source show up in the play log, a
 * static record that AudioSource::playLog() hands out. The fixture builds a world, two clips and a
 * source on a game object; the tests drive the source, move simulated time on in frames and read
 * the entries back. An entry is not final when it is added: its end time and cut flag are filled
 * in once the sound ends, so the same reference is read again after a later call.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// 0.5 s clips at 60 frames a second.
struct AudioFixture : ::testing::Test {
  // Declared first, so the world exists before the clips and the source are made and outlives
  // them.
  World world;
  Ref<AudioClip> a = AudioClip::Create("a", 22050, 1, 44100);
  Ref<AudioClip> b = AudioClip::Create("b", 22050, 1, 44100);
  Ref<GameObject> go = GameObject::Create("Speaker");
  Ref<AudioSource> src = go->AddComponent<AudioSource>();
};

TEST_F(AudioFixture, PlayRestartsAndCutsTheLastSoundWhileOneShotsOverlap) {
  src->set_clip(a);
  src->set_volume(0.5f);
  src->Play();
  // Six frames of 1/60 s put the restart at 0.1 s, the end time that log[0] must show.
  world.Step(6);
  src->PlayOneShot(b, 0.5f);
  EXPECT_EQ(src->clip(), a);  // a one-shot leaves the clip alone
  src->set_clip(b);
  src->Play();
  world.Step(1);

  const auto& log = AudioSource::playLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].clip, "a");
  EXPECT_EQ(log[0].source, "Speaker");
  EXPECT_FLOAT_EQ(log[0].volume, 0.5f);
  EXPECT_TRUE(log[0].cut);  // the restart cut it
  ASSERT_TRUE(log[0].endTime);
  EXPECT_NEAR(*log[0].endTime, 0.1, 1e-6);
  EXPECT_TRUE(log[1].oneShot);
  EXPECT_FLOAT_EQ(log[1].volume, 0.25f);  // source volume times the scale
  EXPECT_FALSE(log[1].endTime);            // still sounding over the new clip
  EXPECT_FALSE(log[2].endTime);
  EXPECT_TRUE(src->isPlaying());

  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(log[1].cut && log[2].cut);
}

TEST_F(AudioFixture, ASoundEndsWithItsClipUnlessItLoops) {
  src->set_clip(a);
  src->Play();
  EXPECT_TRUE(world.RunUntil([&] { return !src->isPlaying(); }, 60));
  const auto& log = AudioSource::playLog();
  ASSERT_TRUE(log[0].endTime);
  EXPECT_FALSE(log[0].cut);
  // The end is only noticed on a frame, so it may lie one frame away from the clip's 0.5 s.
  EXPECT_NEAR(*log[0].endTime, 0.5, 1.0 / 60 + 1e-6);

  src->set_loop(true);
  src->Play();
  // 90 frames are 1.5 s, three times the clip, so a time below 0.5 shows that the position wraps.
  world.Step(90);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_LT(src->time(), 0.5f);
}

TEST_F(AudioFixture, VolumeIsClampedAndADisabledSourceStaysSilent) {
  src->set_volume(3.0f);
  EXPECT_EQ(src->volume(), 1.0f);
  src->set_volume(-1.0f);
  EXPECT_EQ(src->volume(), 0.0f);

  src->set_clip(a);
  src->Play();
  src->set_enabled(false);  // disabling stops it
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  src->PlayOneShot(b);
  EXPECT_EQ(AudioSource::playLog().size(), 1u);
  EXPECT_TRUE(Log::Contains(LogType::Warning, "disabled audio source"));

  src->set_enabled(true);
  src->PlayOneShot(nullptr);
  EXPECT_TRUE(Log::Contains(LogType::Error, "null AudioClip"));
}

TEST(AudioClip, CountsMustBePositive) {
  World world;
  // 44100 samples at 22050 a second last 2 s; the second channel does not halve that.
  EXPECT_FLOAT_EQ(AudioClip::Create("c", 44100, 2, 22050)->length(), 2.0f);
  EXPECT_THROW(AudioClip::Create("c", 0, 1, 44100), ArgumentException);
  EXPECT_THROW(AudioClip::Create("c", 1, 0, 44100), ArgumentException);
  EXPECT_THROW(AudioClip::Create("c", 1, 1, 0), ArgumentException);
}

}  // namespace
