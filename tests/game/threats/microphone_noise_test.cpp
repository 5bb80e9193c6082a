// Microphone noise: the recorder's window loudness, the detector's bar, indicator and
// noise for the killer, the device dropdown, label and status check, the scalers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_settings.h"
#include "engine/audio/microphone.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/navigation_settings.h"
#include "engine/physics/layer_mask.h"
#include "engine/text/tmp_dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/threats/killer_ai.h"
#include "game/threats/killer_state.h"
#include "game/threats/killer_vision.h"
#include "game/threats/mic_loudness_scaler.h"
#include "game/threats/microphone_check.h"
#include "game/threats/microphone_device_label.h"
#include "game/threats/microphone_device_list.h"
#include "game/threats/microphone_input.h"
#include "game/threats/noise_detector.h"
#include "game/threats/player_capture_handler.h"
#include "killer_level_fixture.h"

namespace {

using namespace engine;
using namespace game;

// Drives the microphone components with scripted devices of constant level, so each loudness can
// be worked out by hand: a window of 64 values at level 0.5 gives 32. A device is added first, the
// recorder opens it when the world steps, and the detector, bar and scaler take their values from
// that recorder. At the rate of 600 a window needs several frames to fill, while at 3840 one frame
// replaces it whole. Other tests change the device list and check that the dropdown, label, status
// objects and warnings follow.
constexpr int kRate = 600;  // 10 samples a frame at 60 frames a second
constexpr int kWindowPerFrameRate = 3840;  // 64 samples, one window, a frame

// Ownership passes to Microphone; the returned reference lets a test change the level later. The
// static_cast holds because the device was made with that type in the same expression.
ScriptedMicrophoneDevice& AddMic(const std::string& name, float level = 0.0f) {
  return static_cast<ScriptedMicrophoneDevice&>(
      Microphone::AddDevice(std::make_unique<ScriptedMicrophoneDevice>(name, level)));
}

// Only an exact text match counts, so other warnings do not disturb a check that one message came
// once.
int Warnings(const std::string& text) {
  int n = 0;
  for (const LogRecord& r : Log::records())
    if (r.type == LogType::Warning && r.text == text) ++n;
  return n;
}

TEST(MicrophoneLoudness, SumsTheWindowBeforeThePositionAndIsZeroUntilAWholeWindowIsThere) {
  World world;
  auto recorder = GameObject::Create("Mic")->AddComponent<MicrophoneInput>();
  Ref<AudioClip> clip = AudioClip::Create("noise", 128, 1, kRate);
  std::vector<float> noise(128);
  // The signs alternate, so a plain sum would cancel to 0; the 64 expected below shows that
  // magnitudes are added.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = i % 2 ? 1.0f : -1.0f;  // full scale
  clip->SetData(noise, 0);
  EXPECT_FLOAT_EQ(recorder->Loudness(64, clip), 64.0f);  // summed, not averaged
  // A window of 64 ending at position 63 would begin at -1, so there is no whole window and the
  // result is 0.
  EXPECT_FLOAT_EQ(recorder->Loudness(63, clip), 0.0f);
  // A null clip and, below, a window length of 0 give silence instead of an error.
  EXPECT_FLOAT_EQ(recorder->Loudness(100, Ref<AudioClip>()), 0.0f);
  recorder->windowLength = 0;
  EXPECT_FLOAT_EQ(recorder->Loudness(100, clip), 0.0f);
}

// A window is windowLength values, not windowLength samples of every channel: full-scale
// stereo noise gives 64 like mono, and the window begins at the sample position.
TEST(MicrophoneLoudness, AStereoWindowHoldsWindowLengthValuesFromItsStartSample) {
  World world;
  auto recorder = GameObject::Create("Mic")->AddComponent<MicrophoneInput>();
  Ref<AudioClip> stereo = AudioClip::Create("stereo", 256, 2, kRate);
  std::vector<float> data(512, 0.0f);
  // The two channels are interleaved, so the first 256 values are 128 samples of both channels.
  for (size_t i = 0; i < 256; ++i) data[i] = i % 2 ? 1.0f : -1.0f;  // samples 0..127 loud
  stereo->SetData(data, 0);
  EXPECT_FLOAT_EQ(recorder->Loudness(64, stereo), 64.0f);
  // From sample 100 on: samples 100..127 (56 values) are loud, the rest silent.
  EXPECT_FLOAT_EQ(recorder->Loudness(164, stereo), 56.0f);
  // This window begins at sample 136, past the last loud sample, 127.
  EXPECT_FLOAT_EQ(recorder->Loudness(200, stereo), 0.0f);
}

TEST(MicrophoneLoudness, IsZeroForTheFirstWindowAfterTheStartAndAfterEachWrap) {
  World world;
  // The rate has to be set before the first step, because recording starts there.
  AudioSettings::set_outputSampleRate(kRate);
  AddMic("A", 0.5f);
  auto recorder = GameObject::Create("Mic")->AddComponent<MicrophoneInput>();
  struct Probe {
    int frames;  // frames stepped; recording starts in the first one's Start
    float loudness;
  };
  // The position after n frames is (n - 1) x 10; the 20 s clip holds 12000 samples.
  const std::vector<Probe> probes = {{7, 0.0f},    {8, 32.0f},   {1200, 32.0f},
                                     {1201, 0.0f}, {1207, 0.0f}, {1208, 32.0f}};
  int at = 0;
  // Frame 7 is at position 60, short of a window; frame 8 is at 70 and gives 64 x 0.5 = 32. Frame
  // 1200 is at 11990, and frame 1201 reaches 12000, which wraps to 0. The same wait then repeats:
  // 60 at frame 1207 is too early and 70 at frame 1208 is enough.
  for (const Probe& p : probes) {
    // The probes hold total frame counts, so only the difference from the last probe is stepped.
    world.Step(p.frames - at);
    at = p.frames;
    SCOPED_TRACE("frame " + std::to_string(p.frames) + ", position " +
                 std::to_string(Microphone::GetPosition("A")));
    EXPECT_FLOAT_EQ(recorder->CurrentLoudness(), p.loudness);
  }
}

// The killer's test level with a recorder, a detector, its bar and indicator.
class NoiseDetectorTest : public testing_support::KillerLevelTest {
 protected:
  void SetUp() override {
    KillerLevelTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function. Without this check the
    // lines below would go on with a level that was not fully set up.
    if (HasFatalFailure()) return;
    AudioSettings::set_outputSampleRate(kWindowPerFrameRate);
    mic = &AddMic("Headset");
    recorder = GameObject::Create("Recorder")->AddComponent<MicrophoneInput>();
    bar = GameObject::Create("Bar")->AddComponent<Image>();
    indicator = GameObject::Create("Indicator");
    indicator->SetActive(false);
    detector = GameObject::Create("Detector")->AddComponent<NoiseDetector>();
    detector->recorder = recorder;
    detector->levelBar = bar;
    detector->indicator = indicator;
    // The first step runs the components' Start, so the recorder is already recording when a test
    // body begins.
    world.Step();
    killer->vision->sightBlocked = true;  // hearing only
  }
  // A pending ClearSubdued call is the trace a heard noise leaves on the killer. It stays pending
  // for a while, so a test must let it run out before it can look for the next noise.
  bool Heard() const { return killer->IsInvoking("ClearSubdued"); }

  ScriptedMicrophoneDevice* mic = nullptr;
  Ref<MicrophoneInput> recorder;
  Ref<Image> bar;
  Ref<GameObject> indicator;
  Ref<NoiseDetector> detector;
};

TEST_F(NoiseDetectorTest, ScaledLoudnessDrivesTheBarTheIndicatorAndTheKillersHearing) {
  struct Case {
    const char* name;
    float raw;  // window loudness
    float sensitivity;
    float bar;
    bool loud;
  };
  // The bar shows raw x sensitivity, limited to 1, and a noise needs more than 0.5. Thus 0.004 x
  // 100 = 0.4 is quiet and 0.006 x 100 = 0.6 is loud. 0.0009 x 100 = 0.09 is drawn as the resting
  // 0.01, and 0.05 x 100 = 5 is drawn as 1.
  const std::vector<Case> cases = {
      {"hiss", 0.004f, 100.0f, 0.4f, false},
      {"a word", 0.006f, 100.0f, 0.6f, true},
      {"exactly the threshold is quiet", 0.5f, 1.0f, 0.5f, false},  // 64 x 1/128, exact
      {"below the display floor", 0.0009f, 100.0f, 0.01f, false},
      {"a shout fills the bar", 0.05f, 100.0f, 1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.Step(70);  // quiet long enough for the killer's last noise to wear off
    ASSERT_FALSE(Heard());
    ASSERT_FALSE(indicator->activeSelf());
    killer->hasLastDestination = false;  // a repeat at the same spot is the killer's to ignore
    detector->sensitivity = c.sensitivity;
    // No frame has run since the silence, so the bar still rests at 0.01 whatever the new
    // sensitivity is.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.01f);
    // The loudness is a sum over 64 values, so the device level is the wanted sum divided by 64.
    mic->set_level(c.raw / 64.0f);
    world.Step(1);  // one frame is one whole window at this level
    EXPECT_NEAR(bar->fillAmount(), c.bar, 1e-5f);
    EXPECT_EQ(indicator->activeSelf(), c.loud);
    EXPECT_EQ(Heard(), c.loud);
    if (c.loud) {
      // The noise is placed at the player, not at the detector's object, so that is where the
      // killer goes to investigate.
      EXPECT_EQ(killer->activeState, Ref<MonoBehaviour>(killer->investigateState));
      EXPECT_EQ(killer->lastDestination, player->transform()->position());
    }
    // One silent frame replaces the whole window, so the indicator and the bar must fall back at
    // once.
    mic->set_level(0.0f);
    world.Step(1);
    EXPECT_FALSE(indicator->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.01f);
  }
}

TEST_F(NoiseDetectorTest, TheSensitivitySliderValueIsClampedAndMapped) {
  struct Case {
    float value;
    float sliderSensitivity;
  };
  for (const Case& c : std::vector<Case>{{0.0f, 100.0f}, {0.5f, 550.0f}, {1.0f, 1000.0f}, {2.0f, 1000.0f},
                                         {-1.0f, 100.0f}}) {
    // The value is clamped to 0..1 and then mapped to 100 + 900 x value: 0.5 gives 550, 2 counts
    // as 1 and gives 1000, and -1 counts as 0 and gives 100.
    detector->OnSensitivityChanged(c.value);
    EXPECT_FLOAT_EQ(detector->sliderSensitivity, c.sliderSensitivity) << c.value;
  }
  EXPECT_FLOAT_EQ(detector->sensitivity, 100.0f);  // detection keeps its own factor
}

TEST(MicrophoneDevices, ChoosingTheSecondDeviceMovesTheRecordingUnlessTheRecorderIsDisabled) {
  World world;
  AudioSettings::set_outputSampleRate(kRate);
  AddMic("A");
  AddMic("B");
  auto recorder = GameObject::Create("Recorder")->AddComponent<MicrophoneInput>();
  auto listObject = GameObject::Create("Devices");
  auto dropdown = listObject->AddComponent<TMP_Dropdown>();
  auto list = listObject->AddComponent<MicrophoneDeviceList>();
  list->dropdown = dropdown;
  // This connects the dropdown to the list; without it set_value would change the dropdown and
  // leave the recorder on its old device.
  dropdown->onValueChanged().AddListener([list](int i) { list->SelectDevice(i); });
  world.Step();
  ASSERT_EQ(dropdown->options().size(), 2u);
  EXPECT_EQ(dropdown->options()[1].text, "B");
  EXPECT_EQ(recorder->deviceName, "A");
  EXPECT_TRUE(Microphone::IsRecording("A"));

  dropdown->set_value(1);
  EXPECT_EQ(list->selectedIndex, 1);
  EXPECT_EQ(recorder->deviceName, "B");
  EXPECT_TRUE(Microphone::IsRecording("B"));
  EXPECT_FALSE(Microphone::IsRecording("A"));  // not left open
  EXPECT_TRUE(recorder->clip);

  // With the recorder disabled, a choice still updates selectedIndex, but the recorder keeps
  // device B and its recording. The two can therefore disagree.
  recorder->set_enabled(false);
  dropdown->set_value(0);
  EXPECT_EQ(list->selectedIndex, 0);
  EXPECT_EQ(recorder->deviceName, "B");
  EXPECT_TRUE(Microphone::IsRecording("B"));
  EXPECT_FALSE(Microphone::IsRecording("A"));

  // A new device list replaces the options.
  Microphone::RemoveDevice("A");
  // Indexes refer to the current device list: entry 0 was A before the removal and is B after this
  // refresh.
  list->Refresh();
  ASSERT_EQ(dropdown->options().size(), 1u);
  EXPECT_EQ(dropdown->captionText(), "B");
}

TEST(MicrophoneDevices, TheLabelListsTheDevicesInGreenOrTheMissingMicrophoneInRed) {
  struct Case {
    const char* name;
    std::vector<std::string> devices;
    std::string text;
    Color color;
  };
  const std::vector<Case> cases = {
      {"two", {"A", "B"}, "Microphones: 2\nA\nB\n", Color(0, 1, 0, 1)},
      {"none", {}, "No microphone found", Color(1, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case matters here: the second case expects no devices although the
    // first one added two.
    World world;
    for (const auto& d : c.devices) AddMic(d);
    auto label = GameObject::Create("Label")->AddComponent<Text>();
    auto devices = label->gameObject()->AddComponent<MicrophoneDeviceLabel>();
    devices->label = label;
    world.Step();
    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(label->color(), c.color);
  }
}

TEST(MicrophoneDevices, WithoutAnyMicrophoneEverythingWarnsOnceAndNothingThrows) {
  World world;
  auto recorder = GameObject::Create("Recorder")->AddComponent<MicrophoneInput>();
  auto check = GameObject::Create("Check")->AddComponent<MicrophoneCheck>();
  auto status = GameObject::Create("Status");
  // One object stands in all three fields, so if it stays active, none of the three was switched
  // off.
  check->statusObject1 = check->statusObject2 = check->statusObject3 = status;
  auto bar = GameObject::Create("Bar")->AddComponent<Image>();
  // 0.3 is neither the resting 0.01 nor a full bar, so any write by the detector would show.
  bar->set_fillAmount(0.3f);
  auto detector = GameObject::Create("Detector")->AddComponent<NoiseDetector>();
  detector->recorder = recorder;
  detector->levelBar = bar;
  // Several frames are stepped so that a warning repeated each frame would push the count above 1.
  world.Step(5);
  EXPECT_EQ(Warnings(MicrophoneInput::kNoMicrophoneMessage), 1);
  EXPECT_FALSE(recorder->clip);
  EXPECT_FLOAT_EQ(recorder->CurrentLoudness(), 0.0f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.3f);  // left as it was
  EXPECT_FALSE(check->shown);
  EXPECT_TRUE(status->activeSelf());  // left as it was
  for (const LogRecord& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
  // With no devices the index is not judged at all: the call returns, and the warning is not
  // repeated. Once a device exists, the same index 3 is out of range and throws.
  EXPECT_NO_THROW(recorder->StartDevice(3));
  EXPECT_EQ(Warnings(MicrophoneInput::kNoMicrophoneMessage), 1);
  AddMic("A");
  EXPECT_THROW(recorder->StartDevice(3), IndexOutOfRangeException);
}

TEST(MicrophoneDevices, TheCheckHidesItsObjectsWhenTheLastDeviceGoesAndShowsThemAgain) {
  World world;
  AddMic("A");
  auto check = GameObject::Create("Check")->AddComponent<MicrophoneCheck>();
  std::vector<Ref<GameObject>> status = {GameObject::Create("S1"), GameObject::Create("S2"), GameObject::Create("S3")};
  // The objects start hidden, so the first step has to switch them on for the check to pass.
  for (auto& s : status) s->SetActive(false);
  check->statusObject1 = status[0];
  check->statusObject2 = status[1];
  check->statusObject3 = status[2];
  // True only if every object has the state v, so allActive(false) means that all are hidden, not
  // merely that some are.
  auto allActive = [&](bool v) {
    for (auto& s : status)
      if (s->activeSelf() != v) return false;
    return true;
  };
  world.Step();
  EXPECT_TRUE(check->shown);
  EXPECT_TRUE(allActive(true));
  Microphone::RemoveDevice("A");
  world.Step();
  EXPECT_FALSE(check->shown);
  EXPECT_TRUE(allActive(false));
  AddMic("B");
  world.Step();
  EXPECT_TRUE(allActive(true));
}

TEST(MicrophoneDevices, TheMicScalerGrowsWithLoudnessAboveItsThreshold) {
  World world;
  AudioSettings::set_outputSampleRate(kRate);
  ScriptedMicrophoneDevice& mic = AddMic("A");
  auto recorder = GameObject::Create("Recorder")->AddComponent<MicrophoneInput>();
  auto scaler = GameObject::Create("Blob")->AddComponent<MicLoudnessScaler>();
  scaler->recorder = recorder;
  scaler->minimumScale = Vector3(1, 1, 1);
  scaler->maximumScale = Vector3(3, 2, 1);
  struct Case {
    float raw;
    Vector3 scale;
  };
  // The factor is raw x 100, limited to 1, and moves each axis from its minimum to its maximum.
  // For 0.0025 it is 0.25, so x = 1 + 0.25 x 2 = 1.5 and y = 1 + 0.25 x 1 = 1.25; z has equal ends
  // and stays at 1.
  for (const Case& c : std::vector<Case>{{0.0005f, Vector3(1, 1, 1)},    // 0.05 < threshold
                                         {0.0025f, Vector3(1.5f, 1.25f, 1)},
                                         {0.05f, Vector3(3, 2, 1)}}) {  // clamped to 1
    mic.set_level(c.raw / 64.0f);
    // Eight frames bring 80 samples, more than a window, so no sample of the previous level is
    // left in it. In the first round the position is 70, which is also enough.
    world.Step(8);
    const Vector3 s = scaler->transform()->localScale();
    EXPECT_NEAR(s.x, c.scale.x, 1e-4f) << c.raw;
    EXPECT_NEAR(s.y, c.scale.y, 1e-4f) << c.raw;
    EXPECT_NEAR(s.z, c.scale.z, 1e-4f) << c.raw;
  }
}

}  // namespace
