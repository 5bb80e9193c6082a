// The light flickers, the audio fade, the spinner, the HUD panel sequence and the scene
// loaders.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/math/mathf.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/io/temp_dir.h"
#include "game/flow/hud_panels.h"
#include "game/flow/main_menu.h"
#include "game/flow/panel_move_sequence.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/threats/level_scripts/light_flickers.h"
#include "game/threats/level_scripts/motion_and_audio.h"
#include "game/threats/level_scripts/scene_loaders.h"
#include "game/threats/player_capture_handler.h"

using namespace engine;
using namespace game;

namespace {

// Fields are set before wake-up, as scene data sets them.
template <class T>
Ref<T> Dormant(const Ref<GameObject>& go) {
  // Switching the object off first keeps the new component from waking when it is added. The
  // caller fills in its fields and must then switch the object on, or the component never runs.
  go->SetActive(false);
  return go->AddComponent<T>();
}

// Two lamps flicker side by side, one driving two renderers and one driving none, so the intensity
// limits are checked with and without emission to update.
TEST(LightFlicker, DipsBelowItsBaseAndDrivesTheEmissionThroughGamma) {
  World world;
  // A fixed seed makes the random dips the same on each run, so the check that the light falls
  // under 1.85 does not depend on luck.
  Random::InitState(2);
  std::vector<Ref<Renderer>> renderers;
  for (const char* name : {"Bulb", "Shade"}) {
    auto r = GameObject::Create(name)->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(Material::New(Shader::Find(LightFlicker::kLampShader)));
    r->material()->SetColor(LightFlicker::kEmissionProperty, Color(1.0f, 0.5f, 0.25f, 1.0f));
    renderers.push_back(r);
  }
  auto lamp = GameObject::Create("Lamp");
  lamp->AddComponent<Light>()->set_intensity(2.0f);
  auto flicker = Dormant<LightFlicker>(lamp);
  flicker->renderers = renderers;
  flicker->emissionScale = 0.5f;
  auto bare = GameObject::Create("Bare Lamp");
  bare->AddComponent<Light>()->set_intensity(2.0f);
  auto plain = Dormant<LightFlicker>(bare);
  lamp->SetActive(true);
  bare->SetActive(true);
  world.Step(13);  // past the first 0.2 s cycle
  EXPECT_TRUE(flicker->hasEmission);
  EXPECT_FALSE(plain->hasEmission);
  float lowest = 2.0f;
  for (int i = 0; i < 600; ++i) {
    world.Step();
    for (auto& f : {flicker, plain}) {
      const float v = f->light->intensity();
      // The floor of 1.8 is a tenth below the base of 2.0, and the light may not rise above the
      // base. The 1e-5 only absorbs float rounding.
      ASSERT_GE(v, 1.8f - 1e-5f);
      ASSERT_LE(v, 2.0f + 1e-5f);
      lowest = std::min(lowest, v);
    }
    // The expected factor is the current intensity times the emission scale of 0.5, taken to gamma
    // space. At full intensity that is 2.0 * 0.5 = 1, which leaves the colour as it was set; at
    // 1.8 it is 0.9, or about 0.95 after gamma.
    const float m = Mathf::LinearToGammaSpace(flicker->light->intensity() * 0.5f);
    for (auto& r : renderers) {
      const Color e = r->material()->GetColor(LightFlicker::kEmissionProperty);
      // Compared with the colour set at the beginning, not with the last frame's, so a flicker
      // that multiplied its own output again and again would fail within a few frames. Alpha is
      // scaled by the same factor.
      ASSERT_NEAR(e.r, 1.0f * m, 1e-5f);
      ASSERT_NEAR(e.b, 0.25f * m, 1e-5f);
      ASSERT_NEAR(e.a, m, 1e-5f);
    }
  }
  EXPECT_LT(lowest, 1.85f);  // it really dips
  // After hundreds of dips the base is still the starting intensity; a base read again from the
  // flickering light would sink.
  EXPECT_FLOAT_EQ(flicker->baseIntensity, 2.0f);
}

// The extremes are gathered over 600 frames and checked once at the end. Distance is measured from
// the starting point, so jitter that built up from frame to frame would show as drift beyond 0.1.
TEST(FireLight, StaysNearItsStartAndWithinTheVarianceOfItsBase) {
  World world;
  Random::InitState(9);
  auto fire = GameObject::Create("Fire");
  fire->transform()->set_position(Vector3(3, 1, -2));
  fire->AddComponent<Light>()->set_intensity(1.0f);
  auto light = Dormant<FireLight>(fire);
  fire->SetActive(true);
  float low = 1.0f, high = 1.0f, farthest = 0.0f;
  for (int i = 0; i < 600; ++i) {
    world.Step();
    const float v = light->light->intensity();
    low = std::min(low, v);
    high = std::max(high, v);
    farthest = std::max(farthest, Vector3::Distance(fire->transform()->position(), Vector3(3, 1, -2)));
  }
  EXPECT_GE(low, 0.8f - 1e-5f);
  EXPECT_LE(high, 1.2f + 1e-5f);
  EXPECT_LE(farthest, 0.1f + 1e-5f);
  // The limits above would also hold for a light that never changes, so the spread and the
  // distance need a lower limit too.
  EXPECT_GT(high - low, 0.1f);  // it does wander
  EXPECT_GT(farthest, 0.02f);
}

TEST(AudioFadeTrigger, FadesOutInTwoSecondsAndTwoCallsFadeTwiceAsFast) {
  struct Case {
    const char* name;
    int calls;
    float seconds;
  };
  // Each case gets its own world and its own source at full volume, so the second fade does not
  // start from the silence the first one left.
  for (const Case& c : std::vector<Case>{{"one call", 1, 2.0f}, {"two calls", 2, 1.0f}}) {
    SCOPED_TRACE(c.name);
    World world(WorldOptions{0.05, 0});
    auto go = GameObject::Create("Ambience");
    auto source = go->AddComponent<AudioSource>();
    auto fade = Dormant<AudioFadeTrigger>(go);
    fade->audioSource = source;
    go->SetActive(true);
    // The calls below go through the shared instance, so it has to be this case's component and
    // not one from the case before.
    ASSERT_EQ(AudioFadeTrigger::instance.get(), fade.get());
    for (int i = 0; i < c.calls; ++i) AudioFadeTrigger::instance->FadeOut();
    // With frames of 0.05 s, one call takes 2.0 / 0.05 = 40 frames: the sound must still be
    // audible after 38 and gone after 41. Two calls take 20 frames, checked after 18 and 21.
    // Rounding keeps a quotient just under a whole number from losing a frame.
    world.Step(static_cast<int>(std::lround(c.seconds / 0.05)) - 2);
    EXPECT_GT(source->volume(), 0.0f);
    world.Step(3);  // float steps may leave a crumb for one more frame
    EXPECT_EQ(source->volume(), 0.0f);
  }
}

TEST(SpinRotator, SpinsUpAndDecaysSmoothlyWithTheVolumeOnTheSquareOfItsSpeed) {
  World world(WorldOptions{0.02, 0});
  auto fan = GameObject::Create("Fan");
  auto source = fan->AddComponent<AudioSource>();
  auto spin = fan->AddComponent<SpinRotator>();
  spin->audioSource = source;
  spin->driveVolume = true;
  spin->maximumSpeed = 360.0f;
  spin->smoothTime = 0.3f;
  spin->spinAboutY = true;
  spin->on = true;
  // 150 frames of 0.02 s are 3 s, ten times the smoothing time, which is enough to come within 1
  // of the maximum.
  world.Step(150);
  EXPECT_NEAR(spin->speed, 360.0f, 1.0f);
  EXPECT_NEAR(source->volume(), 1.0f, 0.01f);
  EXPECT_NE(fan->transform()->eulerAngles().y, 0.0f);
  EXPECT_NEAR(fan->transform()->eulerAngles().x, 0.0f, 1e-3f);

  spin->on = false;
  float last = spin->speed;
  // Catches a speed between 45 and 55 percent of the maximum on the way down. A rotator that
  // dropped straight to zero would pass the check for no overshoot but never set this.
  bool sawHalf = false;
  for (int i = 0; i < 200; ++i) {
    world.Step();
    ASSERT_LE(spin->speed, last + 1e-4f);  // no overshoot, no bounce
    last = spin->speed;
    const float ratio = spin->speed / 360.0f;
    // The volume follows the square of the speed ratio: at half speed, 180 of 360, it is 0.25.
    ASSERT_NEAR(source->volume(), ratio * ratio, 1e-5f);
    if (std::fabs(ratio - 0.5f) < 0.05f) sawHalf = true;
  }
  EXPECT_TRUE(sawHalf);
  EXPECT_NEAR(spin->speed, 0.0f, 0.5f);

  // Without a maximum speed the volume is 0, not NaN.
  spin->maximumSpeed = 0.0f;
  // The speed is not zero here, so a silent source comes from the handling of the zero maximum and
  // not from a fan at rest.
  spin->speed = 10.0f;
  world.Step();
  EXPECT_EQ(spin->DriveVolume(), 0.0f);
  EXPECT_EQ(source->volume(), 0.0f);
}

// The world is declared before the references, so they are released first when the fixture is
// destroyed. Frames last 0.1 s, which makes the step counts in the tests tenths of a second.
struct Panels : ::testing::Test {
  std::string saved = Resources::root();
  World world{WorldOptions{0.1, 0}};
  Ref<HudPanels> hud;
  Ref<PlayerCaptureHandler> player;
  Ref<PanelMoveSequence> sequence;

  void SetUp() override {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    hud = GameObject::Create("HUD")->AddComponent<HudPanels>();
    // All the panels start active and only panel 3 is switched off below, so a test can see both
    // panel 3 appear and the others disappear.
    for (auto* p : {&hud->panel3, &hud->panel4, &hud->panel5, &hud->panel11, &hud->panel12, &hud->panel13})
      *p = GameObject::Create("Panel");
    hud->panel3->SetActive(false);
    auto controller = AnimatorController::Create("Panel");
    // The idle state comes first, so finding the animator in the panel state later means that
    // something played it.
    controller->AddState("Idle", 1.0f);
    controller->AddState(PanelMoveSequence::kPanelState, 1.0f);
    hud->panel3->AddComponent<Animator>()->set_runtimeAnimatorController(controller);
    // The motor and camera motion start out disabled, as the death sequence leaves them.
    auto body = GameObject::Create("Player");
    // The body stays inactive until the motor and camera motion are attached, so both are there
    // when the capture handler wakes.
    body->SetActive(false);
    player = body->AddComponent<PlayerCaptureHandler>();
    body->AddComponent<FirstPersonMotor>()->set_enabled(false);
    body->AddComponent<FirstPersonCameraMotion>()->set_enabled(false);
    body->SetActive(true);
    auto holder = GameObject::Create("Sequence");
    // A position away from zero, so that the sequence's return to the origin can be seen.
    holder->transform()->set_localPosition(Vector3(1, 2, 3));
    sequence = holder->AddComponent<PanelMoveSequence>();
    // After this step the sequence holds the player, although nothing here hands it over.
    world.Step();
  }
  void TearDown() override { Resources::SetRoot(saved); }
};

// The checks follow one timeline: panel 3 is still up at 5.6 s and gone at 5.7 s with the motor
// still off. By 6.8 s the other panels and the controls are back.
TEST_F(Panels, BeginShowsThePanelThenGivesThePlayerBackTheControls) {
  EXPECT_EQ(sequence->player.get(), player.get());
  ASSERT_TRUE(player->motor && player->cameraMotion);
  sequence->Begin();
  EXPECT_TRUE(hud->panel3->activeSelf());
  EXPECT_FALSE(hud->panel4->activeSelf() || hud->panel13->activeSelf());
  world.Step(56);  // 5.6 s
  EXPECT_TRUE(hud->panel3->activeSelf());
  world.Step(1);
  EXPECT_FALSE(hud->panel3->activeSelf());
  EXPECT_FALSE(player->motor->enabled());
  world.Step(11);
  EXPECT_TRUE(hud->panel4->activeSelf() && hud->panel13->activeSelf());
  EXPECT_TRUE(player->motor->enabled());
  EXPECT_TRUE(player->cameraMotion->enabled());
  EXPECT_EQ(sequence->transform()->localPosition(), Vector3::zero());
}

TEST_F(Panels, RunPicksTheRoutineByNumber) {
  // Neither 3 nor 0 picks a routine. Seven seconds is longer than the 6.8 s the full sequence
  // needs, so a routine started by mistake would have enabled the motor by now.
  sequence->Run(3);
  sequence->Run(0);
  world.Step(70);
  EXPECT_FALSE(hud->panel3->activeSelf());
  EXPECT_TRUE(hud->panel4->activeSelf());
  EXPECT_FALSE(player->motor->enabled());

  sequence->Run(2);
  world.Step();
  EXPECT_TRUE(hud->panel3->activeSelf());
  EXPECT_TRUE(hud->panel3->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(PanelMoveSequence::kPanelState));
  world.Step(53);
  EXPECT_FALSE(hud->panel3->activeSelf());
  EXPECT_TRUE(hud->panel4->activeSelf());  // B leaves the play panels alone

  // Number 1 is the routine that returns the controls, and 68 frames is the same 6.8 s that Begin
  // takes.
  sequence->Run(1);
  world.Step(68);
  EXPECT_TRUE(player->motor->enabled());
}

// Scene loads into a folder of empty scenes.
struct Loaders : ::testing::Test {
  std::string saved = Resources::root();
  test::TempDir dir;
  // Held by pointer so that the world is made only after the root points at the temporary folder,
  // and is gone before the old root returns.
  std::unique_ptr<World> world;

  void SetUp() override {
    std::filesystem::create_directories(dir / "scenes");
    // The loaders' target scenes must exist as files to be loaded; "Level" is the neutral scene
    // the tests start from.
    for (const char* name : {MainMenu::kReturnScene, MainMenu::kSecondLevelScene, "Level"})
      std::ofstream(dir / (std::string("scenes/") + name + ".json")) << R"({ "objects": [] })";
    Resources::SetRoot(dir.str());
    world = std::make_unique<World>(WorldOptions{0.1, 0});
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  }
  void TearDown() override {
    world.reset();
    Resources::SetRoot(saved);
  }
  std::string Active() const { return SceneManager::GetActiveScene().name(); }
};

// Each time is bracketed rather than hit exactly, because summed float steps may land a frame off.
// The hidden object appears between 0.4 and 0.7 s, and the scene changes between 15.5 and 15.8 s.
TEST_F(Loaders, EachLoaderReachesItsSceneAtItsTime) {
  auto shown = GameObject::Create("Credits");
  shown->SetActive(false);
  auto delayed = Dormant<DelayedSceneLoader>(GameObject::Create("Delayed"));
  delayed->shownObject = shown;
  delayed->gameObject()->SetActive(true);
  world->Step(4);
  EXPECT_FALSE(shown->activeSelf());
  world->Step(3);
  EXPECT_TRUE(shown->activeSelf());
  world->Step(148);
  EXPECT_EQ(Active(), "Level");
  world->Step(3);
  EXPECT_EQ(Active(), MainMenu::kReturnScene);

  // Going back to "Level" gives the next loader a scene to leave; otherwise its target would
  // already be active and the check would prove nothing.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  auto waiting = Dormant<WaitThenLoadScene>(GameObject::Create("Waiting"));
  waiting->delay = 3.0f;
  waiting->gameObject()->SetActive(true);
  // 28 frames are 2.8 s, just short of the 3 s delay, and four more make 3.2 s.
  world->Step(28);
  EXPECT_EQ(Active(), "Level");
  world->Step(4);
  EXPECT_EQ(Active(), MainMenu::kReturnScene);

  ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  GameObject::Create("Door")->AddComponent<ImmediateSceneLoad>()->Load();
  world->Step();
  EXPECT_EQ(Active(), MainMenu::kSecondLevelScene);
}

TEST_F(Loaders, TheTimeScaleResetLeavesAPausedLevelWithTimeRunning) {
  // The world is paused before the load, so this also shows that the scene change does not wait
  // for scaled time.
  Time::set_timeScale(0.0f);
  GameObject::Create("Quit")->AddComponent<SceneTimeScaleReset>()->Load();
  world->Step();
  EXPECT_EQ(Active(), MainMenu::kReturnScene);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // Checks the clock itself as well as the scale: time has to advance on the very next frame.
  const float before = Time::time();
  world->Step();
  EXPECT_GT(Time::time(), before);
}

}  // namespace
