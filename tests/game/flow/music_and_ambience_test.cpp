// The chase music and its layers, the ambience zone, the random one-shot and the
// spectrum level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/flow/ambient_audio.h"
#include "game/flow/music_director.h"
#include "game/flow/spectrum_analyzer.h"

namespace music_test {

using namespace engine;
using namespace game;

// Counts how often a clip was started. Records of finished plays stay in the log, so a restart
// shows up as a second one.
size_t Plays(const std::string& clip) {
  size_t n = 0;
  for (const auto& r : AudioSource::playLog())
    if (r.clip == clip) ++n;
  return n;
}

// Matches on part of the text, so a test does not depend on the full wording.
size_t Warnings(const std::string& part) {
  size_t n = 0;
  for (const auto& r : Log::records())
    if (r.type == LogType::Warning && r.text.find(part) != std::string::npos) ++n;
  return n;
}

// A music object with one layer at 0.6, at a given frame rate.
struct Music {
  // The layer is added before the director and the world is stepped once, so the director has
  // already found its sources when a test begins. The clip is 441000 samples at 44100 a second, 10
  // seconds long, and being the only one it makes the director's pick certain.
  explicit Music(double dt) : world(WorldOptions{dt, 1}) {
    auto go = GameObject::Create("Music");
    layer = go->AddComponent<AudioSource>();
    layer->set_volume(0.6f);
    director = go->AddComponent<MusicDirector>();
    c1 = AudioClip::Create("c1", 441000, 1, 44100);
    director->chaseClips = {c1};
    world.Step();
  }
  AudioSource& music() { return *director->musicSource; }
  // Runs until `seconds` of game time have passed since `from`.
  void RunTo(double from, double seconds) {
    // The target is measured from `from` and not from the last call, so rounding to whole steps
    // does not add up over several calls. The slack of 1e-6 keeps a time that falls just short of
    // the target from costing another step. 60 s at 200 steps a second is 12000 steps, well within
    // the limit.
    world.RunUntil([&] { return Time::timeAsDouble() >= from + seconds - 1e-6; }, 100000);
  }
  World world;
  Ref<AudioSource> layer;
  Ref<MusicDirector> director;
  Ref<AudioClip> c1;
};

TEST(MusicDirectorChase, FadesInOverASecondAndOutAgainAtSixtyAndTwoHundredFps) {
  for (double dt : {1.0 / 60, 1.0 / 200}) {
    SCOPED_TRACE(1.0 / dt);
    Music m(dt);
    EXPECT_TRUE(m.music().loop());
    EXPECT_EQ(m.director->layerSources.size(), 1u);  // the music source is no layer

    m.director->chase = true;
    m.world.Step();
    ASSERT_TRUE(m.director->musicOn);
    // Taken from the director and not from the test's own clock, since the fade begins somewhere
    // inside the step.
    const double start = m.director->fadeStart;
    EXPECT_EQ(m.music().clip(), m.c1);
    EXPECT_TRUE(m.music().isPlaying());
    m.RunTo(start, 0.5);
    EXPECT_NEAR(m.music().volume(), 0.5f, 1e-3);
    m.RunTo(start, 1.0);
    EXPECT_NEAR(m.music().volume(), 1.0f, 1e-5);
    m.RunTo(start, 3.0);
    EXPECT_FLOAT_EQ(m.music().volume(), 1.0f);  // not pulled back as a layer would be
    EXPECT_NEAR(m.layer->volume(), 0.6f, 0.01f);

    m.director->chase = false;
    m.world.Step();
    const double end = m.director->fadeStart;
    m.RunTo(end, 0.5);
    EXPECT_NEAR(m.music().volume(), 0.5f, 1e-3);
    EXPECT_TRUE(m.music().isPlaying());
    m.world.RunUntil([&] { return !m.director->fading; }, 1000);
    // The fade can only end on a frame, so it may overrun one second by up to a frame, plus a
    // little for float rounding.
    EXPECT_NEAR(Time::timeAsDouble() - end, 1.0, dt + 1e-5);
    EXPECT_EQ(m.music().volume(), 0.0f);
    EXPECT_FALSE(m.music().isPlaying());

    // Long enough for the layers to decay into denormals, which once stalled the restart.
    m.RunTo(end, 60.0);
    EXPECT_LT(m.layer->volume(), 1e-6f);
    EXPECT_FALSE(m.director->fading);  // no idle fades run between chases
    m.director->chase = true;
    m.world.Step();
    EXPECT_EQ(Plays("c1"), 2u);
    // The new fade must count from now. An old start time would put it past its end at once and
    // skip the fade-in.
    EXPECT_NEAR(m.director->fadeStart, Time::time(), 1e-6);
    m.RunTo(m.director->fadeStart, 1.0);
    EXPECT_NEAR(m.music().volume(), 1.0f, 1e-5);
  }
}

TEST(MusicDirectorChase, AChaseDuringAFadeOutRestartsTheMusicWhenTheFadeEnds) {
  Music m(1.0 / 60);
  m.director->chase = true;
  // Two seconds from time zero, so the one-second fade-in is over before the chase stops.
  m.RunTo(0, 2.0);
  m.director->chase = false;
  m.world.Step();
  const double end = m.director->fadeStart;
  m.RunTo(end, 0.3);
  m.director->chase = true;
  // The chase is back since 0.3 s, but the fade-out still runs until 1.0 s, so nothing has
  // restarted yet. At 1.1 s the new fade-in is about 0.1 s old, which puts the volume near 0.1 and
  // below the limit of 0.2.
  m.RunTo(end, 0.9);
  EXPECT_EQ(Plays("c1"), 1u);
  EXPECT_FALSE(m.director->musicOn);
  m.RunTo(end, 1.1);
  EXPECT_EQ(Plays("c1"), 2u);
  EXPECT_TRUE(m.music().isPlaying());
  EXPECT_TRUE(m.director->fading);
  EXPECT_LT(m.music().volume(), 0.2f);  // fading in from silence
}

TEST(MusicDirectorChase, WithoutChaseClipsEveryFrameWarnsWhileOnlyTheLayersRise) {
  Music m(1.0 / 60);
  m.director->chaseClips.clear();
  // Set after the director's first frame, when the layer stood at 0.6. The layer must climb back
  // towards that volume, past 0.4 within the 30 steps, or half a second.
  m.layer->set_volume(0.0f);
  m.director->chase = true;
  m.world.Step(30);
  EXPECT_EQ(Warnings("no chase clips"), 30u);
  EXPECT_EQ(Warnings("the chase has no music"), 30u);
  EXPECT_FALSE(m.music().isPlaying());
  EXPECT_EQ(m.music().volume(), 0.0f);
  EXPECT_GT(m.layer->volume(), 0.4f);
}

TEST(MusicDirectorChase, KeepsAMusicSourceFromSceneDataAndAZeroFadeIsACut) {
  World world;
  auto go = GameObject::Create("Music");
  // Kept inactive so that the source, clip and fade time are set before the director starts up.
  // The source sits on another object, so finding none on this one proves that the director added
  // none.
  go->SetActive(false);
  auto director = go->AddComponent<MusicDirector>();
  auto chaseObject = GameObject::Create("Chase");
  auto music = chaseObject->AddComponent<AudioSource>();
  director->musicSource = music;
  director->chaseClips = {AudioClip::Create("c1", 44100, 1, 44100)};
  director->fadeDuration = 0.0f;
  go->SetActive(true);
  world.Step();
  EXPECT_TRUE(go->GetComponents<AudioSource>().empty());  // none added
  director->chase = true;
  // With a fade time of zero a single step reaches full volume, and the fade is already over.
  world.Step();
  EXPECT_EQ(music->volume(), 1.0f);
  EXPECT_FALSE(director->fading);
  director->chase = false;
  world.Step();
  EXPECT_FALSE(music->isPlaying());
}

// The tests call the trigger handlers directly, so no collider has to move. Only the player
// carries the tag the zone looks for. The source's volume of 0.8 is set before the zone is added
// and becomes its rest volume.
struct Zone : ::testing::Test {
  World world;
  Ref<AudioSource> source;
  Ref<AudioZoneFader> zone;
  Ref<BoxCollider> player;
  Ref<BoxCollider> stranger;
  void SetUp() override {
    auto go = GameObject::Create("Ambience");
    source = go->AddComponent<AudioSource>();
    source->set_volume(0.8f);
    zone = go->AddComponent<AudioZoneFader>();
    auto p = GameObject::Create("Player");
    p->set_tag("Player");
    player = p->AddComponent<BoxCollider>();
    stranger = GameObject::Create("Crate")->AddComponent<BoxCollider>();
    world.Step();
  }
};

TEST_F(Zone, AnEnterRampsToTheRestVolumeAndAnExitWithinTheFadeIsIgnored) {
  zone->OnTriggerEnter(*player);
  world.Step(17);
  zone->OnTriggerExit(*player);  // 0.3 s after the enter
  // 17 and 13 steps make half a second of the one-second fade, so the volume is half of 0.8. Had
  // the exit counted, it would be falling by now.
  world.Step(13);
  EXPECT_NEAR(source->volume(), 0.4f, 0.02f);
  world.Step(60);
  EXPECT_FLOAT_EQ(source->volume(), 0.8f);
  EXPECT_FALSE(zone->fading);

  zone->OnTriggerExit(*stranger);  // untagged: nothing
  world.Step(5);
  EXPECT_FLOAT_EQ(source->volume(), 0.8f);
  zone->OnTriggerExit(*player);
  world.Step(30);
  EXPECT_NEAR(source->volume(), 0.4f, 0.02f);
  // With the 30 steps before, this makes 70, past the 60 that the fade takes.
  world.Step(40);
  EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(Zone, ARandomOneShotPlaysOneOfItsClipsOverTheLastAndAnEmptyListIsAnError) {
  auto one = source->gameObject()->AddComponent<RandomOneShot>();
  world.Step();
  one->Play();
  EXPECT_EQ(AudioSource::playLog().size(), 0u);
  EXPECT_EQ(Log::records().back().type, LogType::Error);
  one->clips = {AudioClip::Create("a", 44100, 1, 44100), AudioClip::Create("b", 44100, 1, 44100)};
  // No step between the calls, so all eight sounds overlap. Which clip is picked is left open, and
  // the checks accept either.
  for (int i = 0; i < 8; ++i) one->Play();
  ASSERT_EQ(AudioSource::playLog().size(), 8u);
  for (const auto& r : AudioSource::playLog()) {
    EXPECT_TRUE(r.oneShot);
    EXPECT_TRUE(r.clip == "a" || r.clip == "b");
    EXPECT_FALSE(r.endTime);  // overlapping, none cut
  }
}

TEST(SpectrumLevel, IsAHundredTimesTheLowestBandAndOutlivesItsAnalyser) {
  World world;
  auto cam = GameObject::Create("Camera");
  cam->AddComponent<AudioListener>();
  auto analyser = cam->AddComponent<SpectrumAnalyzer>();
  auto source = cam->AddComponent<AudioSource>();
  // Made at the output rate, so no resampling alters the samples. They are all 0.005, a constant
  // signal that falls into the lowest band, and a hundred times that gives the 0.5 expected below.
  auto clip = AudioClip::Create("hum", 48000, 1, AudioSettings::outputSampleRate());
  clip->SetData(std::vector<float>(48000, 0.005f), 0);
  source->set_clip(clip);
  source->set_loop(true);
  source->Play();
  EXPECT_EQ(SpectrumAnalyzer::GetLevel(), 0.0f);
  world.Step(10);
  EXPECT_NEAR(SpectrumAnalyzer::GetLevel(), 0.5f, 1e-3);
  Object::Destroy(analyser);
  // With the source silent, an analyser that still ran would pull the level down. It stays at 0.5
  // because the value is held apart from the component, where SetLevel can also replace it.
  source->Stop();
  world.Step(10);
  EXPECT_NEAR(SpectrumAnalyzer::GetLevel(), 0.5f, 1e-3);
  SpectrumAnalyzer::SetLevel(2.0f);
  EXPECT_EQ(SpectrumAnalyzer::GetLevel(), 2.0f);
}

}  // namespace music_test
