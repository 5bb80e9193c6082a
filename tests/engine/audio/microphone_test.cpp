/*
 * Drives the static Microphone interface with scripted devices in place of hardware. A test starts
 * a recording by device name, steps the world so that samples move from the device into the
 * returned clip, then checks the position, the clip's data or the log. Devices are listed in the
 * order they were added, and an empty name means the first of them. Frame and sample rates are
 * chosen so that a frame is a whole number of samples, which makes positions exact.
 */
#include "engine/audio/microphone.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// 600 samples a second at 60 frames a second: 10 samples a frame, a 2 s clip of 1200.
struct MicFixture : ::testing::Test {
  World world;
  // A borrowed pointer: the unique_ptr goes to Microphone, and the reference AddDevice returns is
  // to that same device. The cast is valid because the object was made as this type.
  ScriptedMicrophoneDevice* a = static_cast<ScriptedMicrophoneDevice*>(
      &Microphone::AddDevice(std::make_unique<ScriptedMicrophoneDevice>("A")));
  ScriptedMicrophoneDevice* b = static_cast<ScriptedMicrophoneDevice*>(
      &Microphone::AddDevice(std::make_unique<ScriptedMicrophoneDevice>("B")));
};

TEST_F(MicFixture, RecordsIntoALoopingClipThatWrapsWithThePosition) {
  EXPECT_EQ(Microphone::devices(), (std::vector<std::string>{"A", "B"}));
  // 50 samples more than the clip holds, so the recording wraps once. The value i / 10000 lets
  // each sample tell its own index.
  std::vector<float> ramp(1250);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 10000.0f;
  a->Feed(ramp);
  Ref<AudioClip> clip = Microphone::Start("A", true, 2, 600);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 1200);
  EXPECT_EQ(clip->frequency(), 600);
  EXPECT_TRUE(Microphone::IsRecording("A"));
  EXPECT_TRUE(Microphone::IsRecording(""));  // the default device is the first
  EXPECT_FALSE(Microphone::IsRecording("B"));
  EXPECT_EQ(Microphone::GetPosition("A"), 0);

  world.Step(3);
  EXPECT_EQ(Microphone::GetPosition("A"), 30);
  world.Step(122);  // 1250 samples: wrapped once
  EXPECT_EQ(Microphone::GetPosition("A"), 50);
  std::vector<float> window(4);
  // Index 48 now holds sample 1200 + 48 = 1248, while index 50 still holds sample 50 of the first
  // lap.
  clip->GetData(window, 48);  // the newest samples, written over the oldest
  EXPECT_FLOAT_EQ(window[0], 0.1248f);
  EXPECT_FLOAT_EQ(window[1], 0.1249f);
  EXPECT_FLOAT_EQ(window[2], 50 / 10000.0f);  // not yet overwritten
  // Indexes 1198, 1199, 0 and 1 hold samples 1198 to 1201, as the second lap has overwritten the
  // start.
  clip->GetData(window, 1198);  // reading past the end goes on at the start
  EXPECT_FLOAT_EQ(window[0], 0.1198f);
  EXPECT_FLOAT_EQ(window[1], 0.1199f);
  EXPECT_FLOAT_EQ(window[2], 0.1200f);
  EXPECT_FLOAT_EQ(window[3], 0.1201f);
}

TEST_F(MicFixture, StartOnARecordingDeviceEndsTheOldRecordingAndEndStops) {
  Ref<AudioClip> first = Microphone::Start("A", true, 2, 600);
  world.Step(2);
  Ref<AudioClip> second = Microphone::Start("A", true, 2, 600);
  EXPECT_NE(first, second);
  EXPECT_EQ(Microphone::GetPosition("A"), 0);
  Microphone::Start("B", true, 2, 600);
  Microphone::End("A");
  EXPECT_FALSE(Microphone::IsRecording("A"));
  // Position 0 also means a recording that has just begun, so only IsRecording can tell that
  // nothing runs.
  EXPECT_EQ(Microphone::GetPosition("A"), 0);
  EXPECT_TRUE(Microphone::IsRecording("B"));
  Microphone::RemoveDevice("B");  // unplugged
  EXPECT_FALSE(Microphone::IsRecording("B"));
  EXPECT_EQ(Microphone::devices(), (std::vector<std::string>{"A"}));
}

TEST_F(MicFixture, ARecordingWithoutLoopEndsAtTheClipsEnd) {
  Ref<AudioClip> clip = Microphone::Start("A", false, 1, 600);
  // 59 frames give 590 of the 600 samples; the two steps after that go one frame past the full
  // clip.
  world.Step(59);
  EXPECT_EQ(Microphone::GetPosition("A"), 590);
  world.Step(2);
  EXPECT_FALSE(Microphone::IsRecording("A"));
}

TEST_F(MicFixture, BadStartsAreLoggedAndGiveNoClip) {
  struct Case {
    const char* name;
    std::string device;
    int length;
    int frequency;
  };
  for (const Case& c : std::vector<Case>{{"unknown device", "C", 2, 600},
                                         {"zero length", "A", 0, 600},
                                         {"zero frequency", "A", 2, 0}}) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, or the message of an earlier case would satisfy the check.
    Log::Clear();
    EXPECT_FALSE(Microphone::Start(c.device, true, c.length, c.frequency));
    EXPECT_TRUE(Log::Contains(LogType::Error, "Starting microphone failed"));
  }
  EXPECT_FALSE(Microphone::IsRecording("A"));
}

TEST_F(MicFixture, ScheduledLevelsApplyAtTheirFrame) {
  // Due at 0.5 s, which is frame 30. An unknown name is accepted at this point, and a warning that
  // names it must be in the log by the due frame.
  Microphone::ScheduleLevel(0.5, "B", 0.25f);
  Microphone::ScheduleLevel(0.5, "Nobody", 1.0f);
  Ref<AudioClip> clip = Microphone::Start("B", true, 2, 600);
  world.Step(29);
  EXPECT_FLOAT_EQ(b->level(), 0.0f);
  world.Step(1);
  EXPECT_FLOAT_EQ(b->level(), 0.25f);
  EXPECT_TRUE(Log::Contains(LogType::Warning, "Nobody"));
  world.Step(1);
  std::vector<float> window(10);
  // After 31 frames the position is 310, so the window starts at 300 and holds just the frame
  // recorded after the level changed.
  clip->GetData(window, Microphone::GetPosition("B") - 10);
  float sum = 0;
  for (float v : window) sum += std::abs(v);
  // Ten samples of magnitude 0.25 add up to 2.5, whatever their signs.
  EXPECT_FLOAT_EQ(sum, 2.5f);
}

TEST(MicrophoneWithoutDevices, ListsNothingAndRecordsNothing) {
  World world;
  EXPECT_TRUE(Microphone::devices().empty());
  EXPECT_FALSE(Microphone::Start("", true, 20, AudioSettings::outputSampleRate()));
  EXPECT_FALSE(Microphone::IsRecording(""));
  EXPECT_EQ(Microphone::GetPosition(""), 0);
}

TEST(AudioClipData, AClipWithoutSamplesReadsAsSilenceAndNegativeOffsetsThrow) {
  World world;
  Ref<AudioClip> clip = AudioClip::Create("c", 4, 1, 100);
  // Filled with ones, so the zeros must come from GetData. Six values from offset 3 also run past
  // the end of the 4-sample clip.
  std::vector<float> out(6, 1.0f);
  EXPECT_TRUE(clip->GetData(out, 3));
  EXPECT_EQ(out, std::vector<float>(6, 0.0f));
  EXPECT_THROW(clip->GetData(out, -1), ArgumentException);
}

}  // namespace
