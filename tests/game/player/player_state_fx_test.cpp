// The falling wind and the hard-landing stun, driven by a controller the test moves.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/flow/quality_settings_applier.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/player_action_input.h"
#include "game/player/player_input_state.h"
#include "game/player/player_state_fx.h"
#include "game/player/simple_character_mover.h"

using namespace engine;
using game::PlayerStateFx;

namespace {

// Moves a character controller by hand between floor and air and checks what the falling and
// landing effects do to the wind, the animator and the player's controls. Build wires a complete
// player, Ground and Air pass frames in either state, and the tests read flags on the effects
// component and on what it switches. All durations are counted in frames of this length, so
// changing it changes what every frame count means.
constexpr float kDt = 0.02f;

class PlayerStateFxTest : public ::testing::Test {
 protected:
  // The old root is saved before the new one is set, and the new one must be in place before Build
  // loads the landing controller.
  PlayerStateFxTest() : saved_(Resources::root()), world_(WorldOptions{kDt, 0}) {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  }
  ~PlayerStateFxTest() override { Resources::SetRoot(saved_); }

  void Build(bool simpleControls) {
    GameObject::Create("Quality")->AddComponent<game::QualitySettingsApplier>()->simpleControls = simpleControls;
    auto floor = GameObject::Create("Floor");
    floor->transform()->set_position(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->set_size(Vector3(20, 1, 20));
    player_ = GameObject::Create("Player");
    // Kept inactive until everything is attached and linked, so that no component starts with a
    // reference still unset.
    player_->SetActive(false);
    player_->transform()->set_position(Vector3(0, 1.1f, 0));
    // The pitch of 20 gives the stun something to level, and the yaw of 30 something it must leave
    // alone.
    player_->transform()->set_eulerAngles(Vector3(20, 30, 0));
    controller_ = player_->AddComponent<CharacterController>();
    player_->AddComponent<game::PlayerInputState>()->useTouchControls = false;
    player_->AddComponent<game::FootstepClipPlayer>();
    motor_ = player_->AddComponent<game::FirstPersonMotor>();
    motor_->inputEnabled = false;
    look_ = player_->AddComponent<game::FirstPersonCameraMotion>();
    auto camera = GameObject::Create("Camera");
    camera->transform()->SetParent(player_->transform(), false);
    look_->pitchPivot = camera->transform();
    look_->bobSettings.camera = camera->transform();
    mover_ = player_->AddComponent<game::SimpleCharacterMover>();
    mover_->set_enabled(false);  // needs a capture handler to run; only its flag is read
    simpleLook_ = player_->AddComponent<AudioSource>();
    animator_ = player_->AddComponent<Animator>();
    animator_->set_runtimeAnimatorController(Resources::Load<AnimatorController>("Anim/PlayerLanding"));
    auto wind = GameObject::Create("Wind");
    wind_ = wind->AddComponent<AudioSource>();
    wind_->set_volume(0.0f);
    auto hud = GameObject::Create("HUD");
    hud->SetActive(false);  // not started: only its crouch toggle is used
    auto action = hud->AddComponent<game::PlayerActionInput>();
    action->motor = motor_;
    fx_ = player_->AddComponent<PlayerStateFx>();
    fx_->windSource = wind;
    fx_->animator = animator_;
    fx_->motor = motor_;
    fx_->lookBehaviour = look_;
    fx_->simpleMover = mover_;
    fx_->simpleLook = simpleLook_;
    fx_->body = player_;
    fx_->actionInput = action;
    action->stateFx = fx_;
    player_->SetActive(true);
  }
  // Frames with the body put on the floor or high above it before the motor's move.
  void Ground(int frames) { Hold(frames, true); }
  void Air(int frames) { Hold(frames, false); }
  // The floor's top is at y = 0. From 1.1 the downward move of 0.2 meets it and the controller
  // counts as grounded; from 5.0 it meets nothing. The move comes before the Step so that the
  // components see the new state in that frame, and repositioning each time stops drift.
  void Hold(int frames, bool grounded) {
    for (int i = 0; i < frames; ++i) {
      controller_->transform()->set_position(Vector3(0, grounded ? 1.1f : 5.0f, 0));
      controller_->Move(Vector3(0, -0.2f, 0));
      world_.Step();
    }
  }
  // True only with both on, so a false result means at least one is off, not necessarily both.
  bool ControlsOn() const { return motor_->enabled() && look_->enabled(); }

  std::string saved_;
  World world_;
  Ref<GameObject> player_;
  Ref<CharacterController> controller_;
  Ref<game::FirstPersonMotor> motor_;
  Ref<game::FirstPersonCameraMotion> look_;
  Ref<game::SimpleCharacterMover> mover_;
  Ref<AudioSource> simpleLook_, wind_;
  Ref<Animator> animator_;
  Ref<PlayerStateFx> fx_;
};

TEST_F(PlayerStateFxTest, OnlyALongFallStartsTheLandingAndTheWindFollowsTheAir) {
  struct Case {
    const char* name;
    int airFrames;
    bool lands;
  };
  // At 0.02 s a frame, 8 frames make 0.16 s and 15 make 0.3 s; the shortest fall that starts a
  // landing lies somewhere between.
  const Case cases[] = {{"0.02 s hop", 1, false}, {"0.16 s hop", 8, false}, {"0.3 s fall", 15, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(false);
    world_.Step();
    Ground(5);
    Air(1);
    EXPECT_TRUE(fx_->falling);           // from the first airborne update
    EXPECT_FLOAT_EQ(wind_->volume(), 0.0f);  // but the wind waits for 0.05
    // For the one-frame hop this is Air(0), which does nothing.
    Air(c.airFrames - 1);
    if (c.airFrames > 3) {
      EXPECT_GT(wind_->volume(), 0.0f);
    }
    Ground(1);
    EXPECT_EQ(fx_->landingRunning, c.lands);
    EXPECT_EQ(fx_->stunned, c.lands);
    EXPECT_EQ(animator_->GetBool(PlayerStateFx::kLandingParameter), c.lands);
    EXPECT_FALSE(fx_->falling);
    Object::Destroy(player_);
    // Gives the destruction a frame to take effect before the next case builds another player.
    world_.Step();
  }
}

TEST_F(PlayerStateFxTest, AStunStandsTheCrouchedPlayerUpLevelsTheBodyAndLocksFor5Point2Seconds) {
  Build(false);
  world_.Step();
  motor_->crouched = true;
  Ground(3);
  Air(15);
  Ground(1);
  ASSERT_TRUE(fx_->stunned);
  EXPECT_FALSE(motor_->crouched);
  EXPECT_NEAR(player_->transform()->eulerAngles().x, 0.0f, 1e-3f);
  EXPECT_NEAR(player_->transform()->eulerAngles().y, 30.0f, 1e-3f);
  EXPECT_FALSE(ControlsOn());

  Ground(10);
  Air(15);  // a second hard landing while the first sequence runs starts none
  Ground(1);
  Ground(25);  // 1.02 s in
  // The landing sequence and the stun end separately: the first is over by now, while the stun
  // goes on.
  EXPECT_FALSE(animator_->GetBool(PlayerStateFx::kLandingParameter));
  EXPECT_FALSE(fx_->landingRunning);
  EXPECT_TRUE(fx_->stunned);
  // 5.2 s is 260 frames. After the landing frame, 51 frames have passed and these 205 make 256, or
  // 5.12 s; the five below reach 5.22 s. Had the second landing restarted the stun, it would still
  // be on then.
  Ground(260 - 52 - 3);  // just before 5.2 s
  EXPECT_FALSE(ControlsOn());
  Ground(5);
  EXPECT_TRUE(ControlsOn());
  EXPECT_FALSE(fx_->stunned);
}

TEST_F(PlayerStateFxTest, TheSimpleControlSetIsSwitchedInsteadWithSimpleControls) {
  Build(true);
  world_.Step();
  Ground(3);
  Air(15);
  Ground(1);
  EXPECT_FALSE(mover_->moveEnabled);
  EXPECT_FALSE(simpleLook_->enabled());
  // The motor is left alone here; the mover's flag and the simple look component are switched in
  // its place.
  EXPECT_TRUE(motor_->enabled());
  Ground(270);
  EXPECT_TRUE(mover_->moveEnabled);
  EXPECT_TRUE(simpleLook_->enabled());
}

TEST_F(PlayerStateFxTest, FastForwardEndsTheStunButGivesTheControlsBackOnly6SecondsLater) {
  Build(false);
  world_.Step();
  Ground(3);
  Air(15);
  Ground(1);
  Ground(50);
  player_->SendMessage("FastForward");
  EXPECT_FALSE(fx_->stunned);
  EXPECT_FLOAT_EQ(animator_->speed(), PlayerStateFx::kFastForwardSpeed);
  // With the 50 frames before the message, 345 have passed since the landing, or 6.9 s. The
  // controls are still off because the 6 s count from the message; the ten frames below bring it
  // to 6.1 s.
  Ground(295);  // 5.9 s: past the stun's own end, which no longer runs
  EXPECT_FALSE(ControlsOn());
  EXPECT_TRUE(fx_->landingRunning);
  Ground(10);
  EXPECT_TRUE(ControlsOn());
  EXPECT_FALSE(fx_->landingRunning);
  EXPECT_FLOAT_EQ(animator_->speed(), 1.0f);
}

}  // namespace
