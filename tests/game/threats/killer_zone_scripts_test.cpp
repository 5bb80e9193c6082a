// The killer-zone scripts: the give-up zone, the crouch height follower, the stored look
// sensitivity (with an unreadable file) and the rare ambient sound.
#include "game/threats/killer_zone_scripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "engine/physics/collider.h"
#include "engine/ui/slider.h"
#include "game/flow/save_file_store.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/threats/killer_state.h"
#include "game/threats/killer_vision.h"
#include "killer_level_fixture.h"

namespace {

using namespace engine;
using game::LookSensitivitySlider;
using game::SaveFileStore;

class KillerStateTriggerTest : public testing_support::KillerLevelTest {};

// Of the three cases only chasing without seeing makes the killer search. A killer that isn't
// chasing, or one that still sees its target, keeps its state when the player enters the zone.
TEST_F(KillerStateTriggerTest, AChasingKillerThatLostSightGivesUpAndSearches) {
  auto zone = GameObject::Create("Zone")->AddComponent<game::KillerStateTrigger>();
  // The test never assigns zone->vision; the zone has filled it by the end of this step, which is
  // why the step comes before the field is read.
  world.Step(1);
  auto vision = zone->vision;
  ASSERT_TRUE(vision);
  Collider& playerCollider = *player->GetComponent<Collider>();
  struct Case {
    bool chasing, seeing, searches;
  };
  for (const Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.chasing << c.seeing);
    // State and flags are set afresh for each case, so nothing an earlier case left behind can
    // satisfy or spoil the checks. pursuing starts true because giving up is what must clear it.
    killer->SetState(killer->patrolState);
    killer->chasing = c.chasing;
    vision->seeing = c.seeing;
    vision->pursuing = true;
    zone->OnTriggerEnter(playerCollider);
    EXPECT_EQ(killer->activeState == killer->searchState, c.searches);
    EXPECT_EQ(vision->pursuing, !c.searches);
    if (c.searches) {
      // Giving up also swaps the vision's two colliders: the idle one comes on and the pursuit one
      // goes off.
      EXPECT_TRUE(vision->idleCollider->enabled());
      EXPECT_FALSE(vision->pursuitCollider->enabled());
    }
  }
}

class SmallScriptsTest : public ::testing::Test {
 protected:
  // The data path must point at the temporary directory before a test asks for File() or stores a
  // value, so that the sensitivity file lands there.
  void SetUp() override {
    ApplicationConfig c;
    c.persistentDataPath = dir.str();
    Application::Configure(c);
  }
  void TearDown() override { Application::Reset(); }

  // The camera motion stays disabled: only its sensitivity matters here.
  Ref<LookSensitivitySlider> MakeSlider() {
    camera = GameObject::Create("Camera")->AddComponent<game::FirstPersonCameraMotion>();
    camera->set_enabled(false);
    // 4.5 is the value the tests expect wherever the stored one is missing or unusable.
    camera->lookSensitivity = 4.5f;
    auto go = GameObject::Create("Sensitivity");
    slider = go->AddComponent<Slider>();
    // The maximum lies above 7.0, the largest value these tests put on the slider.
    slider->set_maxValue(10.0f);
    auto s = go->AddComponent<LookSensitivitySlider>();
    // The camera is linked before the step, because during that step the script loads the stored
    // value and applies it to camera and slider.
    s->cameraMotion = camera;
    world.Step(1);
    return s;
  }
  std::string File() const { return SaveFileStore::PathOf(LookSensitivitySlider::kSensitivityKey); }
  // Counts warnings over the whole log, so a test that wants an exact number clears the log first.
  int Warnings() const {
    int n = 0;
    for (const auto& r : Log::records()) n += r.type == LogType::Warning;
    return n;
  }

  // Members are destroyed in reverse order: the references go first, then the world, and the
  // directory last, after everything that might use its files.
  test::TempDir dir;
  World world;
  Ref<game::FirstPersonCameraMotion> camera;
  Ref<Slider> slider;
};

TEST_F(SmallScriptsTest, TheStoredSensitivityAppliesAndAMissingOneIsStoredFromTheCamera) {
  struct Case {
    const char* name;
    float stored;  // 0: no file
    float applied;
  };
  const std::vector<Case> cases = {
      {"stored", 2.5f, 2.5f}, {"missing", 0.0f, 4.5f}, {"not a number", std::numeric_limits<float>::quiet_NaN(), 4.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case ends with 7.0 on disk, so the file has to go before the next one; otherwise
    // "missing" would load 7.0 instead of falling back to 4.5.
    std::filesystem::remove(File());
    // NaN compares unequal to 0, so the "not a number" case does write a file. It tests a readable
    // record with an unusable value, unlike "missing", where nothing is written.
    if (c.stored != 0.0f) SaveFileStore::SaveFloat(LookSensitivitySlider::kSensitivityKey, c.stored);
    auto s = MakeSlider();
    EXPECT_FLOAT_EQ(camera->lookSensitivity, c.applied);
    EXPECT_FLOAT_EQ(slider->value(), c.applied);
    // The fallback is also written back: after "missing" and "not a number" the file holds the
    // camera's 4.5.
    EXPECT_FLOAT_EQ(SaveFileStore::LoadFloat(LookSensitivitySlider::kSensitivityKey), c.applied);

    slider->set_value(7.0f);
    // The handler is called by hand and has to carry the slider's 7.0 both to the camera and to
    // the file.
    s->OnValueChanged();
    EXPECT_FLOAT_EQ(camera->lookSensitivity, 7.0f);
    EXPECT_FLOAT_EQ(SaveFileStore::LoadFloat(LookSensitivitySlider::kSensitivityKey), 7.0f);
  }
}

TEST_F(SmallScriptsTest, AnUnreadableSensitivityFileWarnsOnceAndIsKeptBesideTheNewOne) {
  test::WriteBytes(File(), "garbage, not a record");
  // Cleared after the bad file is written, so the count covers just the load inside MakeSlider.
  Log::Clear();
  MakeSlider();
  EXPECT_EQ(Warnings(), 1);
  EXPECT_FLOAT_EQ(camera->lookSensitivity, 4.5f);
  // The key is readable again because a new record with the camera's 4.5 took the place of the bad
  // one, whose bytes move unchanged to the ".unreadable" name.
  EXPECT_FLOAT_EQ(SaveFileStore::LoadFloat(LookSensitivitySlider::kSensitivityKey), 4.5f);
  EXPECT_EQ(test::ReadBytes(File() + ".unreadable"), "garbage, not a record");
}

TEST_F(SmallScriptsTest, TheCameraHeightFollowsTheCrouch) {
  auto motor = GameObject::Create("Player")->AddComponent<game::FirstPersonMotor>();
  // With the motor disabled, crouched changes only where the test sets it.
  motor->set_enabled(false);
  auto head = GameObject::Create("Head");
  head->transform()->set_localPosition(Vector3(0, 0.65f, 0));
  head->AddComponent<game::LocalSlerpMover>();
  motor->crouched = true;
  // The height is compared after 60 frames with a tolerance of 0.01, so the mover must have all
  // but settled by then: near 0 when crouched, back at the starting 0.65 when standing.
  world.Step(60);
  EXPECT_NEAR(head->transform()->localPosition().y, 0.001f, 0.01f);
  motor->crouched = false;
  world.Step(60);
  EXPECT_NEAR(head->transform()->localPosition().y, 0.65f, 0.01f);
}

TEST_F(SmallScriptsTest, TheAmbientSoundWaitsAMinuteThenRepeatsEvery180To239Seconds) {
  // Quarter-second frames bring the 2000 simulated seconds down to about 8000 steps.
  world.set_frameDelta(0.25);
  auto source = GameObject::Create("Ambience")->AddComponent<AudioSource>();
  // Without this the source could start by itself, and the first recorded start would not be the
  // repeater's.
  source->set_playOnAwake(false);
  // 44100 samples at 44100 Hz last one second, so the sound ends long before the next start is due
  // and each start can be told from the last.
  source->set_clip(AudioClip::Create("wind", 44100, 1, 44100));
  auto repeater = source->gameObject()->AddComponent<game::AmbientSoundRepeater>();
  repeater->source = source;
  std::vector<float> starts;
  bool was = false;
  while (Time::time() < 2000.0f) {
    world.Step(1);
    // A start is the change from silent to playing between two frames, so its time is known to
    // within one 0.25 s frame.
    if (source->isPlaying() && !was) starts.push_back(Time::time());
    was = source->isPlaying();
  }
  // Eight is the least the limits allow: a first start before 180 s and seven gaps of at most
  // 239.5 s end by 1856.5 s, inside the 2000 s run.
  ASSERT_GE(starts.size(), 8u);
  EXPECT_GE(starts[0], 60.0f);
  EXPECT_LT(starts[0], 180.0f);
  for (size_t i = 1; i < starts.size(); ++i) {
    // The bounds are a little wider than 180 and 239 to absorb float rounding at the low end and
    // frame granularity at the high end.
    EXPECT_GE(starts[i] - starts[i - 1], 179.9f);
    EXPECT_LT(starts[i] - starts[i - 1], 239.5f);
  }
}

}  // namespace
