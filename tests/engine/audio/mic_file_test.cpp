// The sound-file microphone and the input script's microphone lines.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/mic_devices/wav_file_microphone.h"
#include "engine/audio/microphone.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A directory for one test's files. The process id in its name keeps test processes that run side
// by side apart, and the destructor removes it even when an ASSERT leaves the test early.
struct TempDir {
  fs::path path = fs::temp_directory_path() / ("mic_file_test_" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

// A 16-bit WAV of interleaved frames.
void WriteWav(const fs::path& p, const std::vector<float>& frames, int channels, int rate) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
  // ASSERT leaves only this helper; the calling test runs on.
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  // The count is in frames, not floats: 48 floats in 2 channels are 24 frames.
  sf_writef_float(f, frames.data(), static_cast<sf_count_t>(frames.size()) / channels);
  sf_close(f);
}

TEST(WavFileMicrophone, PlaysTheFileMixedToMonoAtTheRecordingRateThenSilence) {
  TempDir dir;
  // Stereo at 1200 Hz: left 0.5, right 0.25 for 24 frames.
  std::vector<float> frames;
  // Mixed to mono, each frame becomes (0.5 + 0.25) / 2 = 0.375, the value expected below.
  for (int i = 0; i < 24; ++i) frames.insert(frames.end(), {0.5f, 0.25f});
  WriteWav(dir.path / "voice.wav", frames, 2, 1200);
  std::string error;
  auto device = WavFileMicrophone::Open((dir.path / "voice.wav").string(), "voice.wav", &error);
  ASSERT_TRUE(device) << error;
  EXPECT_EQ(device->fileFrequency(), 1200);
  EXPECT_EQ(device->fileSamples(), 24u);

  World world;
  // Ownership moves to Microphone here, so from now on the device is reached by name through
  // FindDevice.
  Microphone::AddDevice(std::move(device));
  // The file lasts 24 / 1200 = 0.02 s, which is 12 samples at 600 a second.
  Ref<AudioClip> clip = Microphone::Start("voice.wav", true, 1, 600);  // half the file's rate
  world.Step(2);  // 20 samples: 12 from the file's 24, then silence
  std::vector<float> got(20);
  clip->GetData(got, 0);
  // The tolerance leaves room for 16-bit storage, whose steps are about 3e-5.
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(got[i], i < 12 ? 0.375f : 0.0f, 1e-3f) << i;

  Microphone::FindDevice("voice.wav")->set_level(2.0f);  // the gain of a "mic" line
  EXPECT_FLOAT_EQ(Microphone::FindDevice("voice.wav")->level(), 2.0f);
}

TEST(WavFileMicrophone, AFileThatCannotBeReadIsReportedAndLeftAsItIs) {
  TempDir dir;
  const fs::path corrupt = dir.path / "corrupt.wav";
  { std::ofstream(corrupt, std::ios::binary) << "RIFF\x10\0\0\0WAVEjunkjunkjunk"; }
  // Taken before the opens, so that the last check shows a failed open neither truncated nor
  // rewrote the file.
  const auto sizeBefore = fs::file_size(corrupt);
  // Bad content, no file, and a directory in place of a file: each must give an error that names
  // the path.
  for (const fs::path& p : {corrupt, dir.path / "missing.wav", dir.path}) {
    SCOPED_TRACE(p.string());
    std::string error;
    EXPECT_FALSE(WavFileMicrophone::Open(p.string(), "x", &error));
    EXPECT_NE(error.find(p.string()), std::string::npos) << error;
  }
  EXPECT_EQ(fs::file_size(corrupt), sizeBefore);
}

TEST(MicScriptLines, ParseToATimedLevelOrAClearError) {
  // A line holds the time in seconds, the word mic, the device name and the level. Quotes keep a
  // name with a space together, and a level of 0 is valid.
  auto events = ParseInputScript("0.5 mic Headset 0.02\n1 mic \"USB Mic\" 0\n", "t.txt");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, InputEventKind::Mic);
  EXPECT_EQ(events[0].name, "Headset");
  EXPECT_FLOAT_EQ(events[0].x, 0.02f);
  EXPECT_DOUBLE_EQ(events[0].time, 0.5);
  EXPECT_EQ(events[1].name, "USB Mic");

  struct Case {
    const char* line;
    const char* message;
  };
  // The unquoted two-word name leaves one word too many on the line, which is why its message is
  // about quoting and not about the level.
  for (const Case& c : std::vector<Case>{{"1 mic Headset", "incomplete event"},
                                         {"1 mic USB Mic 0.5", "quote names"},
                                         {"1 mic Headset loud", "bad microphone level"},
                                         {"1 mic Headset -1", "negative microphone level"},
                                         {"1 mic \"\" 1", "empty microphone name"}}) {
    SCOPED_TRACE(c.line);
    try {
      ParseInputScript(c.line, "t.txt");
      ADD_FAILURE() << "parsed";
    } catch (const ParseError& e) {
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
      EXPECT_EQ(e.line(), 1);
    }
  }
}

}  // namespace
