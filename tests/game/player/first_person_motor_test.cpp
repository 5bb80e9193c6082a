/*
 * Runs the first-person motors in a small world of box colliders and checks the velocity they hand
 * to the controller, along with crouching, sliding, jumping and sounds. A test builds its ground
 * first, adds a player above it and waits until the motor reports ground before it sets input.
 * Input is read in a frame's update and used by the next fixed step, so a change needs two steps
 * to show. Input state and resource root are static and outlive a world, so the fixture puts both
 * back.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/input/cursor.h"
#include "engine/input/input_state.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "game/player/first_person_motor.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/player_input_state.h"
#include "game/player/player_motor.h"

using namespace engine;
using game::FirstPersonMotor;

namespace {

// Every check here runs at dt 0.02: one fixed step per frame.
class MotorTest : public ::testing::Test {
 protected:
  // savedRoot_ is declared before world_ and so takes the old root before the body replaces it.
  // The layers are reloaded after the change, so that names such as "Blocking" resolve from the
  // game's own data.
  MotorTest() : savedRoot_(Resources::root()), world_(WorldOptions{0.02, 0}) {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    LayerSettings::Reload();
  }
  ~MotorTest() override {
    InputState::Reset();
    Resources::SetRoot(savedRoot_);
  }

  Ref<BoxCollider> Box(const std::string& name, const Vector3& pos, const Vector3& size,
                       const Vector3& euler = Vector3::zero()) {
    auto go = GameObject::Create(name);
    go->transform()->set_position(pos);
    go->transform()->set_eulerAngles(euler);
    auto c = go->AddComponent<BoxCollider>();
    c->set_size(size);
    return c;
  }
  void Floor() { Box("Floor", Vector3(0, -0.5f, 0), Vector3(60, 1, 60)); }
  // 50 degrees, falling towards +x, its surface through the origin for z in [-20, 20].
  void Slope() {
    auto s = Box("Slope", Vector3::zero(), Vector3(40, 1, 40), Vector3(0, 0, -50));
    // Shifts the box half its thickness along its own tilted normal, which brings the top face to
    // the origin. The collider already exists by then, so physics has to be told of the move.
    s->transform()->set_position(s->transform()->rotation() * Vector3(0, -0.5f, 0));
    Physics::SyncTransforms();
  }

  template <class Motor = FirstPersonMotor>
  Ref<Motor> Player(const Vector3& pos, float radius = 0.5f) {
    auto go = GameObject::Create("Player");
    go->transform()->set_position(pos);
    go->AddComponent<CharacterController>()->set_radius(radius);
    go->AddComponent<game::PlayerInputState>()->useTouchControls = false;
    go->AddComponent<game::FootstepClipPlayer>();
    // The motor comes last, so the controller, input and footstep components it works with are
    // already on the object.
    return go->AddComponent<Motor>();
  }
  // Steps until the motor reports ground (false if it never does).
  bool Land(const Ref<FirstPersonMotor>& m, int maxFrames = 200) {
    return world_.RunUntil([&] { return m->grounded; }, maxFrames);
  }

  std::string savedRoot_;
  World world_;
};

TEST_F(MotorTest, StandingStillOnFlatGroundPushesDownByGroundPushTimesSpeedPlusGravity) {
  Floor();
  auto m = Player(Vector3(0, 1.2f, 0));
  ASSERT_TRUE(Land(m));
  world_.Step(5);
  EXPECT_TRUE(m->grounded);
  // Ground push 0.75 x speed 6 = 4.5, plus one step of gravity 20 x 0.02 = 0.4, gives -4.9.
  EXPECT_NEAR(m->moveDirection.y, -(0.75f * 6.0f) - 20.0f * 0.02f, 1e-4f);
  EXPECT_NEAR(m->moveDirection.x, 0.0f, 1e-6f);
  EXPECT_FALSE(m->hasMoveInput);
  EXPECT_FALSE(Cursor::visible());  // hideCursor
}

struct SpeedCase {
  std::string name;
  float x, y;
  bool run;
  float expectedX, expectedZ;
};
// Makes a failing case print its name; the framework would otherwise dump the bytes of the struct.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class MotorSpeedTest : public MotorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(MotorSpeedTest, HorizontalVelocity) {
  const SpeedCase& c = GetParam();
  Floor();
  auto m = Player(Vector3(0, 1.2f, 0));
  ASSERT_TRUE(Land(m));
  InputState::SetAxis("Horizontal", c.x);
  InputState::SetAxis("Vertical", c.y);
  InputState::SetKey(KeyCode::LeftShift, c.run);
  world_.Step(2);  // read in one frame's update, used by the next fixed step
  EXPECT_TRUE(m->hasMoveInput);
  EXPECT_NEAR(m->moveDirection.x, c.expectedX, 1e-3f);
  EXPECT_NEAR(m->moveDirection.z, c.expectedZ, 1e-3f);
}

// On a diagonal the two axes share the speed instead of adding up: 6 / sqrt(2) = 4.243 walking and
// 11 / sqrt(2) = 7.778 running.
INSTANTIATE_TEST_SUITE_P(Cases, MotorSpeedTest,
                         ::testing::Values(SpeedCase{"forward_walk", 0, 1, false, 0, 6},
                                           SpeedCase{"both_axes_walk", 1, 1, false, 4.243f, 4.243f},
                                           SpeedCase{"both_axes_run", 1, 1, true, 7.778f, 7.778f},
                                           SpeedCase{"backward_left_run", -1, -1, true, -7.778f, -7.778f}),
                         [](const ::testing::TestParamInfo<SpeedCase>& i) { return i.param.name; });

TEST_F(MotorTest, MovementFollowsTheBodysFacing) {
  Floor();
  auto m = Player(Vector3(0, 1.2f, 0));
  m->transform()->set_eulerAngles(Vector3(0, 90, 0));
  ASSERT_TRUE(Land(m));
  InputState::SetAxis("Vertical", 1);
  world_.Step(2);
  EXPECT_NEAR(m->moveDirection.x, 6.0f, 1e-3f);
  EXPECT_NEAR(m->moveDirection.z, 0.0f, 1e-3f);
}

TEST_F(MotorTest, HoldingJumpTakesOffOnceUntilReleased) {
  Floor();
  auto m = Player(Vector3(0, 1.2f, 0));
  ASSERT_TRUE(Land(m));
  world_.Step(3);
  // Counts frames whose vertical velocity is 8 - 0.4 = 7.6. Gravity takes off another 0.4 in the
  // next frame, so one take-off matches once.
  int takeOffs = 0;
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      world_.Step();
      // A take-off hands the controller the jump speed less one step of gravity.
      if (std::fabs(m->moveDirection.y - (8.0f - 20.0f * 0.02f)) < 1e-4f) ++takeOffs;
    }
  };
  InputState::SetKey(KeyCode::Space, true);
  // A jump lasts about 2 x 8 / 20 = 0.8 s, or 40 frames, so the body is still in the air here and
  // lands within the next 80.
  step(20);
  EXPECT_EQ(takeOffs, 1);
  step(80);  // landed long since, jump still held
  EXPECT_EQ(takeOffs, 1);
  EXPECT_TRUE(m->grounded);
  InputState::SetKey(KeyCode::Space, false);
  step(3);
  InputState::SetKey(KeyCode::Space, true);
  step(5);
  EXPECT_EQ(takeOffs, 2);
}

// At 50 degrees the slope is beyond the slide limit of 44.9, so the body slides without input and
// cannot be steered.
TEST_F(MotorTest, StandingStillOnATooSteepSlopeSlidesDown) {
  Slope();
  auto m = Player(Vector3(0, 1.6f, 0));
  ASSERT_TRUE(Land(m));
  const Vector3 start = m->transform()->position();
  world_.Step(50);
  EXPECT_TRUE(m->sliding);
  EXPECT_FALSE(m->steerable);
  const Vector3 end = m->transform()->position();
  EXPECT_GT(end.x - start.x, 0.8f);  // downhill is +x
  EXPECT_LT(end.y, start.y - 0.8f);
  EXPECT_NEAR(m->slopeNormal.y, std::cos(50.0f * Mathf::Deg2Rad), 1e-3f);
}

TEST_F(MotorTest, RunnerCrossingATooSteepSlopeKeepsControl) {
  Slope();
  // A runway that ends where the slope begins, high enough to clear its rising side.
  Box("Runway", Vector3(0, 0.35f - 0.5f, -25), Vector3(4, 1, 10));
  // Starts on the runway, whose top is at 0.35 and which ends at z = -20. At 11 units a second, 80
  // frames cover at most 17.6 units, so the run ends on the slope, well before its far edge at 20.
  auto m = Player(Vector3(0, 1.5f, -28));
  ASSERT_TRUE(Land(m));
  InputState::SetAxis("Vertical", 1);
  InputState::SetKey(KeyCode::LeftShift, true);
  bool slid = false, onSlope = false;
  for (int i = 0; i < 80; ++i) {
    world_.Step();
    if (m->transform()->position().z > -19.0f) {
      onSlope = true;
      slid = slid || m->sliding;
    }
  }
  EXPECT_TRUE(onSlope);
  EXPECT_FALSE(slid);
  EXPECT_TRUE(m->grounded);
  EXPECT_NEAR(m->transform()->position().x, 0.0f, 0.1f);
  EXPECT_NEAR(m->moveDirection.z, 11.0f, 1e-3f);
}

TEST_F(MotorTest, CrouchedUnderABlockingCeilingStaysLowAndSlow) {
  Floor();
  auto m = Player(Vector3(0, 1.2f, 0));
  ASSERT_TRUE(Land(m));
  m->crouched = true;
  world_.Step(60);
  auto cc = m->controller;
  EXPECT_NEAR(cc->height(), 1.0f, 1e-3f);  // max(0.6, 2 x radius)
  // Lowering the centre by half the lost height keeps the feet in place: height 2 around 0 and
  // height 1 around -0.5 both end at -1.
  EXPECT_NEAR(cc->center().y, -0.5f, 1e-3f);
  EXPECT_TRUE(m->CanStandUp());
  // A low ceiling on the blocking layer, just above the crouched head.
  auto ceiling = Box("Ceiling", Vector3(0, 1.2f + 0.5f, 0), Vector3(10, 1, 10));
  ceiling->gameObject()->set_layer(LayerMask::NameToLayer("Blocking"));
  // The ceiling's underside is at 1.2, above the crouched head at about 1 and below the standing
  // head at about 2, so it blocks rising without touching the crouched body.
  Physics::SyncTransforms();
  EXPECT_FALSE(m->CanStandUp());
  m->crouched = false;  // cleared from outside; the body cannot rise
  EXPECT_FALSE(m->CanStandUp());
  InputState::SetAxis("Vertical", 1);
  InputState::SetKey(KeyCode::LeftShift, true);
  world_.Step(10);
  EXPECT_NEAR(m->speed, 2.0f, 1e-6f);
  EXPECT_NEAR(m->moveDirection.z, 2.0f, 1e-3f);
  EXPECT_NEAR(cc->height(), 1.0f, 1e-3f);
  // Out from under it the body stands again.
  world_.Step(200);
  // The ceiling ends at z = 5. Crawling there at 2 units a second takes about 2.5 s of the 4, and
  // running the rest ends near 21, short of the floor's edge at 30.
  EXPECT_GT(m->transform()->position().z, 5.5f);
  EXPECT_LT(m->transform()->position().z, 29.0f);
  EXPECT_NEAR(cc->height(), 2.0f, 1e-3f);
  EXPECT_NEAR(m->moveDirection.z, 11.0f, 1e-3f);
}

TEST_F(MotorTest, CrouchedHeightIsNeverBelowTheDiameter) {
  Floor();
  auto wide = Player(Vector3(0, 1.2f, 0), 0.5f);
  auto slim = Player(Vector3(5, 1.2f, 0), 0.25f);
  world_.Step();
  // max(0.6, 2 x 0.5) = 1, while the slim body's diameter of 0.5 is below 0.6 and leaves the
  // height at 0.6.
  EXPECT_NEAR(wide->crouchedHeight, 1.0f, 1e-6f);
  EXPECT_NEAR(slim->crouchedHeight, 0.6f, 1e-6f);
  EXPECT_NEAR(wide->groundRayLength, 1.5f, 1e-6f);
  EXPECT_NEAR(wide->slideLimit, 44.9f, 1e-4f);
  EXPECT_EQ(wide->jumpTimer, 1);
}

TEST_F(MotorTest, TouchRunButtonWalksForwardAndAddsToTheStick) {
  Floor();
  auto m = Player(Vector3(0, 1.2f, 0));
  auto input = m->inputState;
  input->useTouchControls = true;
  auto rig = GameObject::Create("Touch");
  input->controls.joystick = rig->AddComponent<game::VirtualJoystick>();
  input->controls.runPad = rig->AddComponent<game::TouchDragPad>();
  ASSERT_TRUE(Land(m));
  // The run pad alone counts as full forward input at run speed. A full stick is added to it
  // without a limit, so the input becomes 2 and the speed 2 x 11 = 22.
  input->controls.runPad->held = true;
  world_.Step(2);
  EXPECT_NEAR(m->moveDirection.z, 11.0f, 1e-3f);
  input->controls.joystick->knobPosition = Vector2(0, 100);  // beyond the rim: length 1
  world_.Step(2);
  EXPECT_NEAR(m->inputY, 2.0f, 1e-6f);
  EXPECT_NEAR(m->moveDirection.z, 22.0f, 1e-3f);
  // Without a joystick the step fails and the frame goes on.
  input->controls.joystick = nullptr;
  world_.Step();
  EXPECT_TRUE(Log::Contains(LogType::Error, "NullReferenceException"));
}

// PlayerMotor reads the axis even with inputEnabled off, and it has a different default crouch
// height.
TEST_F(MotorTest, InputGateStopsTheFirstMotorOnly) {
  Floor();
  auto first = Player(Vector3(0, 1.2f, 0));
  auto later = Player<game::PlayerMotor>(Vector3(5, 1.2f, 0));
  first->inputEnabled = false;
  later->inputEnabled = false;
  InputState::SetAxis("Vertical", 1);
  world_.Step(3);
  EXPECT_EQ(first->inputY, 0.0f);
  EXPECT_EQ(later->inputY, 1.0f);
  EXPECT_EQ(later->crouchHeight, 1.0f);
  EXPECT_EQ(first->crouchHeight, 0.6f);
}

TEST_F(MotorTest, PlayerMotorStartsWithASecondOfSlowMotion) {
  Floor();
  auto m = Player<game::PlayerMotor>(Vector3(0, 1.2f, 0));
  world_.Step();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  // The delay counts real time, which the slow motion does not stretch: 46 frames are 0.92 s, and
  // six more make 1.04 s.
  world_.Step(45);  // 0.92 s of real time
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  world_.Step(6);  // past one second
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MotorTest, JumpAndLandingClipsPlayOnceEach) {
  Floor();
  auto m = Player(Vector3(0, 4.5f, 0));  // a fall of more than 2 units first
  auto clips = m->GetComponent<game::FootstepClipPlayer>();
  clips->jumpClip = AudioClip::Create("jump", 4410, 1, 44100);
  clips->landClip = AudioClip::Create("land", 4410, 1, 44100);
  ASSERT_TRUE(Land(m));
  world_.Step(3);
  auto count = [](const std::string& clip) {
    int n = 0;
    for (auto& r : AudioSource::playLog()) n += r.clip == clip;
    return n;
  };
  EXPECT_EQ(count("land"), 1);
  EXPECT_EQ(m->surfaceTag, "Untagged");
  InputState::SetKey(KeyCode::Space, true);
  world_.Step(10);
  EXPECT_EQ(count("jump"), 1);
  // The jump rises about 8 x 8 / (2 x 20) = 1.6, which takes the centre from 1 to about 2.6 above
  // the floor, enough for a second landing sound. Space stays held, so no second jump follows.
  world_.Step(60);
  EXPECT_EQ(count("jump"), 1);
  // The body's centre rose more than 2 units from the contact under its feet: heard too.
  EXPECT_EQ(count("land"), 2);
}

}  // namespace
