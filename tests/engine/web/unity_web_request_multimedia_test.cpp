/*
 * Requests audio clips from local files and checks the decoded clip, or the error text when no
 * clip can come of it. WriteSound puts small sound files into a temporary directory; each request
 * is then sent, stepped through StepUntilDone and read back with GetContent. Successes and
 * failures share one loop, and an empty expected error tells them apart. A second test feeds
 * addresses straight to the path conversion, without a world or a request.
 */
#include "engine/web/unity_web_request_multimedia.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "tests/engine/io/temp_dir.h"

using namespace engine;
using Result = UnityWebRequest::Result;

namespace {

// Writes `frames` frames of a tone through libsndfile in the given format.
void WriteSound(const std::string& path, int format, int channels, int rate, int frames) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  // Samples are interleaved, so the buffer holds frames times channels floats, while
  // sf_writef_float counts whole frames.
  std::vector<float> data(static_cast<size_t>(frames) * channels);
  // The 0.5 amplitude leaves room above the 0.3 peak demanded after decoding, since MP3 coding
  // does not keep samples exact.
  for (size_t i = 0; i < data.size(); ++i) data[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
  sf_writef_float(f, data.data(), frames);
  sf_close(f);
}

bool StepUntilDone(World& world, const UnityWebRequest& request) {
  // The bound of 5000 frames, about five seconds of sleeping, makes a stuck request fail the
  // caller's assertion instead of hanging the run.
  for (int i = 0; i < 5000 && !request.isDone(); ++i) {
    world.Step();
    if (!request.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return request.isDone();
}

TEST(AudioClipRequestTest, LocalFilesDecodeOffTheFrameAndFailuresGiveNoClip) {
  World world;
  test::TempDir dir;
  WriteSound(dir / "song one.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100, 44100);
  WriteSound(dir / "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 4000);
  // Past the length cap at a rate low enough to keep the file small.
  WriteSound(dir / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 1000,
             static_cast<int>(DownloadHandlerAudioClip::kMaxSeconds * 1000) + 1000);
  test::WriteBytes(dir / "broken.mp3", "this is no sound at all");

  struct Case {
    std::string name, uri;
    int channels, frequency;
    const char* error;  // part of the error text; empty for success
  } cases[] = {
      {"mp3", dir / "song one.mp3", 2, 44100, ""},
      {"file address", "file://" + dir.str() + "/song%20one.mp3", 2, 44100, ""},
      {"wav", dir / "tone.wav", 1, 8000, ""},
      {"missing", dir / "missing.mp3", 0, 0, "missing.mp3"},
      {"undecodable", dir / "broken.mp3", 0, 0, "could not be decoded"},
      {"too long", dir / "long.wav", 0, 0, "could not be decoded"},
      {"remote", "http://127.0.0.1:9/a.mp3", 0, 0, "local files only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // MPEG is passed for the WAV files too, so the wav case also shows that this argument does not
    // stop another format from decoding.
    std::shared_ptr<UnityWebRequest> request = UnityWebRequestMultimedia::GetAudioClip(c.uri, AudioType::MPEG);
    request->SendWebRequest();
    // Never within the frame that sent it.
    EXPECT_FALSE(request->isDone());
    ASSERT_TRUE(StepUntilDone(world, *request));
    Ref<AudioClip> clip = DownloadHandlerAudioClip::GetContent(*request);
    if (c.error[0] == '\0') {
      EXPECT_EQ(request->result(), Result::Success) << request->error();
      ASSERT_TRUE(clip);
      EXPECT_EQ(clip->channels(), c.channels);
      EXPECT_EQ(clip->frequency(), c.frequency);
      // MP3 frames pad the length a little; the clip holds what the decoder gives.
      EXPECT_NEAR(clip->length(), c.channels == 2 ? 1.0f : 0.5f, 0.1f);
      // samples() counts per channel: one second of stereo at 44100 Hz needs about 88200 floats.
      std::vector<float> samples(static_cast<size_t>(clip->samples()) * clip->channels());
      ASSERT_TRUE(clip->GetData(samples, 0));
      // A silent clip could pass the channel, rate and length checks, so the loudest sample is
      // measured as well.
      float peak = 0;
      for (float v : samples) peak = std::max(peak, std::abs(v));
      EXPECT_GT(peak, 0.3f);
    } else {
      EXPECT_EQ(request->result(), Result::DataProcessingError);
      EXPECT_FALSE(clip);
      EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    }
  }
}

// The scheme is matched without regard to case and %20 becomes a space, while a malformed escape
// such as %zz stays as written. An escaped zero byte or a scheme other than file gives an empty
// path.
TEST(AudioClipRequestTest, LocalPathOfAnAddress) {
  struct Case {
    std::string uri, path;
  } cases[] = {
      {"/music/a.mp3", "/music/a.mp3"},
      {"FILE:///music/a%20b.mp3", "/music/a b.mp3"},
      {"file:///bad%zzescape", "/bad%zzescape"},
      {"file:///cut%00short", ""},
      {"https://example.invalid/a.mp3", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UnityWebRequestMultimedia::LocalPath(c.uri), c.path) << c.uri;
}

}  // namespace
