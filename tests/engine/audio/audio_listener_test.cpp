// The headless mix that reaches the listener, its spectrum, and clips backed by sound files.
#include "engine/audio/audio_listener.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"

using namespace engine;

namespace {

// The transform written out, as the reference the FFT must match.
std::vector<float> DirectSpectrum(const std::vector<float>& signal, FFTWindow window) {
  // Needs at least two samples, since the window position below divides by nfft - 1.
  const size_t nfft = signal.size();
  std::vector<double> w(nfft);
  double sum = 0.0;
  for (size_t i = 0; i < nfft; ++i) {
    // Runs from 0 at the first sample to 1 at the last, so the window is symmetric.
    const double x = static_cast<double>(i) / static_cast<double>(nfft - 1);
    const double c = std::cos(2 * std::numbers::pi * x), c2 = std::cos(4 * std::numbers::pi * x),
                 c3 = std::cos(6 * std::numbers::pi * x);
    switch (window) {
      case FFTWindow::Rectangular: w[i] = 1; break;
      case FFTWindow::Triangle: w[i] = 1 - std::fabs(2 * x - 1); break;
      case FFTWindow::Hamming: w[i] = 0.54 - 0.46 * c; break;
      case FFTWindow::Hanning: w[i] = 0.5 - 0.5 * c; break;
      case FFTWindow::Blackman: w[i] = 0.42 - 0.5 * c + 0.08 * c2; break;
      case FFTWindow::BlackmanHarris: w[i] = 0.35875 - 0.48829 * c + 0.14128 * c2 - 0.01168 * c3; break;
    }
    // Dividing by the total weight makes a constant signal read its own level in bin 0: samples of
    // 0.5 give 0.5 * sum / sum.
    sum += w[i];
  }
  // For a real signal the upper half of the bins mirrors the lower, so 256 samples give 128
  // values.
  std::vector<float> out(nfft / 2);
  for (size_t k = 0; k < out.size(); ++k) {
    std::complex<double> acc = 0;
    for (size_t i = 0; i < nfft; ++i)
      acc += signal[i] * w[i] * std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(k * i) / nfft);
    out[k] = static_cast<float>(std::abs(acc) / sum);
  }
  return out;
}

TEST(AudioListenerSpectrum, MatchesADirectTransformUnderEveryWindow) {
  World world;
  // The noise spreads over the whole spectrum and the sine adds a peak, so an error in a few bins
  // has little chance to hide.
  std::vector<float> signal(256);
  for (size_t i = 0; i < signal.size(); ++i)
    signal[i] = Random::Range(-1.0f, 1.0f) + 0.3f * std::sin(0.2f * static_cast<float>(i));
  for (FFTWindow window : {FFTWindow::Rectangular, FFTWindow::Triangle, FFTWindow::Hamming, FFTWindow::Hanning,
                           FFTWindow::Blackman, FFTWindow::BlackmanHarris}) {
    SCOPED_TRACE(static_cast<int>(window));
    std::vector<float> fast(128);
    AudioListener::Spectrum(signal, fast, window);
    const std::vector<float> direct = DirectSpectrum(signal, window);
    for (size_t k = 0; k < fast.size(); ++k) ASSERT_NEAR(fast[k], direct[k], 1e-5) << "bin " << k;
  }
}

TEST(AudioListenerSpectrum, SizesOtherThanPowersOfTwoFrom64To8192AreArgumentErrors) {
  World world;
  struct Case {
    size_t size;
    int channel;
    bool ok;
  };
  // 32 and 16384 are the powers of two just outside the limits. The last two cases have a good
  // size, so only their channel can be refused: 0 and 1 are accepted.
  for (const Case& c : {Case{100, 0, false}, Case{32, 0, false}, Case{0, 0, false}, Case{16384, 0, false},
                        Case{63, 0, false}, Case{64, 0, true}, Case{8192, 1, true}, Case{128, 2, false},
                        Case{128, -1, false}}) {
    SCOPED_TRACE(std::to_string(c.size) + " channel " + std::to_string(c.channel));
    // Filled with 7 to tell the outcomes apart: a good call overwrites the whole buffer with
    // zeros, a refused one leaves it as it was.
    std::vector<float> out(c.size, 7.0f);
    if (c.ok) {
      AudioListener::GetSpectrumData(out, c.channel, FFTWindow::Hamming);
      EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));  // nothing sounds
    } else {
      EXPECT_THROW(AudioListener::GetSpectrumData(out, c.channel, FFTWindow::Hamming), ArgumentException);
      EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 7.0f; }));
    }
  }
}

// A listener and a looping source of a clip that keeps samples, at the output rate.
struct MixFixture : ::testing::Test {
  // Comes first so that a world exists when the initialisers below create their objects; they run
  // in order of declaration.
  World world;
  Ref<AudioListener> listener = GameObject::Create("Camera")->AddComponent<AudioListener>();
  Ref<AudioSource> source = GameObject::Create("Speaker")->AddComponent<AudioSource>();

  Ref<AudioClip> Clip(const std::function<float(int)>& sample, int length = 48000) {
    // Made at the output rate, so clip samples and output samples match one to one and the tests
    // can reason in samples.
    Ref<AudioClip> c = AudioClip::Create("tone", length, 1, AudioSettings::outputSampleRate());
    std::vector<float> data(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) data[static_cast<size_t>(i)] = sample(i);
    c->SetData(data, 0);
    return c;
  }
  void Play(const Ref<AudioClip>& c) {
    source->set_clip(c);
    source->set_loop(true);
    source->Play();
  }
  std::vector<float> Spectrum(size_t n) {
    std::vector<float> out(n);
    AudioListener::GetSpectrumData(out, 0, FFTWindow::Hamming);
    return out;
  }
};

TEST_F(MixFixture, AConstantClipReadsItsHeardLevelInBinZero) {
  struct Case {
    const char* name;
    float volume;
    bool mute;
    float bin0;
  };
  for (const Case& c : {Case{"full", 1.0f, false, 0.5f}, Case{"half volume", 0.5f, false, 0.25f},
                        Case{"muted", 1.0f, true, 0.0f}}) {
    SCOPED_TRACE(c.name);
    source->set_volume(c.volume);
    source->set_mute(c.mute);
    Play(Clip([](int) { return 0.5f; }));
    // 1024 bins look at 2048 samples, so enough frames must pass for the new level to fill them
    // and push out the previous case's.
    world.Step(30);
    const auto s = Spectrum(1024);
    EXPECT_NEAR(s[0], c.bin0, 1e-4);
    // The Hamming window spreads a steady level mainly into the bin next to 0, so bin 5 must stay
    // near zero.
    EXPECT_NEAR(s[5], 0.0f, 1e-4);
  }
  source->Stop();  // silence reaches the listener too
  world.Step(30);
  EXPECT_NEAR(Spectrum(1024)[0], 0.0f, 1e-6);
}

TEST_F(MixFixture, ASineCentredOnBinEightPeaksThere) {
  const int n = 256;
  // Eight cycles in 2n = 512 samples make a period of 64, centred on bin 8. The 48000-sample clip
  // holds exactly 750 periods, so the loop joins without a jump that would blur the peak.
  Play(Clip([](int i) { return std::sin(2.0f * std::numbers::pi_v<float> * 8.0f * static_cast<float>(i) / (2 * n)); }));
  world.Step(30);
  const auto s = Spectrum(n);
  EXPECT_EQ(std::max_element(s.begin(), s.end()) - s.begin(), 8);
  EXPECT_NEAR(s[8], 0.5f, 0.02f);  // half the amplitude
}

TEST_F(MixFixture, OnlyTheFirstEnabledListenerHearsAndASecondIsWarnedAbout) {
  Ref<AudioListener> second = GameObject::Create("Other")->AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::Active(), listener.get());
  // Reads the last record, so nothing else may log between the second listener's creation and this
  // check.
  EXPECT_NE(Log::records().back().text.find("2 audio listeners"), std::string::npos);
  listener->set_enabled(false);
  EXPECT_EQ(AudioListener::Active(), second.get());
}

// Clip assets that name a sound file beside them.
struct FileClips : ::testing::Test {
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    root = std::filesystem::temp_directory_path() / ("clip_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "assets" / "Audio");
    Resources::SetRoot(root.string());
  }
  void TearDown() override {
    // The root is pointed elsewhere before the folder goes, so later loads do not look in a
    // removed directory.
    Resources::SetRoot("data");
    std::filesystem::remove_all(root);
  }
  void Asset(const std::string& name, const std::string& file) {
    // The 100 is the sample count the clip keeps when its file cannot be used. The file name goes
    // into the JSON unescaped, so it must hold no quotes or backslashes.
    std::ofstream(root / "assets" / "Audio" / (name + ".json"))
        << R"({"type": "AudioClip", "fields": {"samples": 100, "file": ")" << file << R"("}})";
  }
  void Wav(const std::string& file, int rate, int frames, float value) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open((root / "assets" / "Audio" / file).c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<float> data(static_cast<size_t>(frames), value);
    sf_writef_float(f, data.data(), frames);
    // Closing finishes the file on disk, so it has to happen before the clip is loaded.
    sf_close(f);
  }
  size_t Warnings(const std::string& clip) {
    size_t count = 0;
    // The name is matched with its quotes, so a clip name that is part of a longer word is not
    // counted.
    for (const auto& r : Log::records())
      if (r.type == LogType::Warning && r.text.find("'" + clip + "'") != std::string::npos) ++count;
    return count;
  }
  std::filesystem::path root;
  World world;
};

TEST_F(FileClips, AReadableFileGivesTheClipItsFormatAndSamples) {
  Wav("hum.wav", 8000, 4000, 0.25f);
  Asset("Hum", "hum.wav");
  Ref<AudioClip> clip = Resources::Load<AudioClip>("Audio/Hum");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frequency(), 8000);
  // The file's 4000 frames win over the asset's 100, and at 8000 Hz they last the half second
  // checked below.
  EXPECT_EQ(clip->samples(), 4000);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  std::vector<float> read(4);
  clip->GetData(read, 10);
  // 16-bit storage rounds the value, hence the tolerance.
  EXPECT_NEAR(read[0], 0.25f, 1e-3);
  EXPECT_EQ(Warnings("Hum"), 0u);
}

TEST_F(FileClips, AMissingCorruptOversizedOrOutsideFileIsReportedOnceAndPlaysAsSilence) {
  std::ofstream(root / "assets" / "Audio" / "junk.wav") << "RIFF????WAVEnot really";
  // At 1000 Hz, 601,000 frames last 601 s, one second over, while the low rate keeps the file
  // small.
  Wav("long.wav", 1000, 601 * 1000, 0.1f);  // past the ten-minute bound
  struct Case {
    const char* name;
    const char* file;
  };
  for (const Case& c : {Case{"Missing", "nowhere.wav"}, Case{"Junk", "junk.wav"}, Case{"Long", "long.wav"},
                        Case{"Outside", "../../secret.wav"}, Case{"Absolute", "/etc/hostname"}}) {
    SCOPED_TRACE(c.name);
    Asset(c.name, c.file);
    Ref<AudioClip> clip = Resources::Load<AudioClip>(std::string("Audio/") + c.name);
    ASSERT_TRUE(clip);  // the asset loads; only its samples are missing
    // Loaded again to show that a second load adds no warning to the count.
    Resources::Load<AudioClip>(std::string("Audio/") + c.name);
    EXPECT_EQ(Warnings(c.name), 1u);
    EXPECT_TRUE(clip->data().empty());
    EXPECT_EQ(clip->samples(), 100);
  }
  std::ifstream junk(root / "assets" / "Audio" / "junk.wav");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(junk), {}), "RIFF????WAVEnot really");  // left as it was
}

}  // namespace
