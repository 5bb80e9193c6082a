// The playback scaler measures the window that ends at the source's own sample position.
#include "game/threats/loudness_scaler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/threats/microphone_input.h"

namespace {

using namespace engine;
using namespace game;

constexpr int kRate = 44100;

struct ScalerScene {
  // A tenth of a second a frame: thirteen frames sum to a little under 1.3 s, so a
  // position taken from the float seconds lands one sample short.
  World world{WorldOptions{0.1, 0}};
  Ref<AudioSource> source;
  Ref<LoudnessScaler> scaler;

  explicit ScalerScene(int channels) {
    Ref<GameObject> speaker = GameObject::Create("Speaker");
    source = speaker->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
    source->set_clip(AudioClip::Create("song", kRate * 4, channels, kRate));
    Ref<MicrophoneInput> recorder = GameObject::Create("Recorder")->AddComponent<MicrophoneInput>();
    recorder->set_enabled(false);  // only its window length is used
    scaler = GameObject::Create("Blob")->AddComponent<LoudnessScaler>();
    scaler->audioSource = source;
    scaler->recorder = recorder;
    scaler->minimumScale = Vector3(1, 1, 1);
    scaler->maximumScale = Vector3(2, 4, 1);
  }

  // One loud sample (every channel of it); the rest of the clip is silent.
  void MarkSample(int sample, int channels) {
    std::vector<float> loud(static_cast<size_t>(channels), 1.0f);
    source->clip()->SetData(loud, sample);
  }
};

TEST(LoudnessScaler, MeasuresTheWindowEndingAtTheSourcesSamplePosition) {
  ScalerScene s(1);
  s.world.Step();
  s.source->Play();
  s.world.Step(13);
  ASSERT_EQ(s.source->timeSamples(), 57330);

  // The newest sample is inside the window: loudness 1, the full scale.
  s.MarkSample(57329, 1);
  s.scaler->Update();
  EXPECT_EQ(s.scaler->transform()->localScale(), Vector3(2, 4, 1));

  // The sample at the position itself is not yet played.
  s.source->clip()->SetData(std::vector<float>{0.0f, 1.0f}, 57329);
  s.scaler->Update();
  EXPECT_EQ(s.scaler->transform()->localScale(), Vector3(1, 1, 1));
}

TEST(LoudnessScaler, AStereoSourceIsMeasuredInSamplesNotValues) {
  ScalerScene s(2);
  s.world.Step();
  s.source->Play();
  s.world.Step(5);  // half a second: sample 22050
  ASSERT_EQ(s.source->timeSamples(), 22050);
  // The window of 64 values holds the 32 samples from 22050 - 64 on.
  s.MarkSample(22050 - 64, 2);
  s.scaler->Update();
  EXPECT_EQ(s.scaler->transform()->localScale(), Vector3(2, 4, 1));
  s.source->clip()->SetData(std::vector<float>{0.0f, 0.0f}, 22050 - 64);
  s.MarkSample(22050 - 1, 2);  // past the 32 samples the window holds
  s.scaler->Update();
  EXPECT_EQ(s.scaler->transform()->localScale(), Vector3(1, 1, 1));
}

}  // namespace
