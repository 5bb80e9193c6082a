// The camera motion's look and bob, and through them the input state's pads and the
// footstep clips.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/player_input_state.h"
#include "game/player/touch_drag_pad.h"

using namespace engine;
using game::CameraMotionBase;

namespace {

// A body with a pitch pivot and a camera, moved by the test (its motor is switched off
// after start: the camera motion only reads its flags).
class CameraMotionTest : public ::testing::Test {
 protected:
  explicit CameraMotionTest(double dt = 0.02) : world_(WorldOptions{dt, 0}) {}
  // Axis values live in the static InputState rather than in the world, so without this reset an
  // axis left set would turn the camera of the next test.
  ~CameraMotionTest() override { InputState::Reset(); }

  // Wires a body for the motion class asked for and runs one frame, so that the components have
  // started before a test reads rest positions. A test that calls this again first destroys the
  // old body, which takes its pivot and camera along as children.
  template <class Motion = game::FirstPersonCameraMotion>
  Ref<Motion> Build(const std::string& surface = "Stone") {
    body_ = GameObject::Create("Body");
    body_->SetActive(false);  // woken once wired
    body_->AddComponent<CharacterController>();
    input_ = body_->AddComponent<game::PlayerInputState>();
    input_->useTouchControls = false;
    clips_ = body_->AddComponent<game::FootstepClipPlayer>();
    motor_ = body_->AddComponent<game::FirstPersonMotor>();
    pivot_ = GameObject::Create("Pivot");
    pivot_->transform()->SetParent(body_->transform(), false);
    pivot_->transform()->set_localPosition(Vector3(0, 0.8f, 0));
    camera_ = GameObject::Create("Camera");
    camera_->transform()->SetParent(pivot_->transform(), false);
    camera_->AddComponent<Camera>();
    auto motion = body_->AddComponent<Motion>();
    motion->pitchPivot = pivot_->transform();
    motion->bobSettings.camera = camera_->transform();
    motor_->set_enabled(false);
    // With the motor disabled nothing here detects ground for the body, so the flag is set by
    // hand; the footstep test flips it to fake a jump.
    motor_->grounded = true;
    body_->SetActive(true);
    world_.Step();
    motor_->surfaceTag = surface;
    return motion;
  }
  float Yaw() const {
    // Maps [0, 360) to (-180, 180], so 359 reads as -1. A difference of two yaws holds as long as
    // the body does not cross 180 between them: 60 frames at 4.5 come to at most 270, which reads
    // as -90, and the measured frame then adds 4.5 without a jump.
    float y = body_->transform()->eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
  }
  // The body moves along z at `speed` for `frames` frames.
  void Walk(float speed, int frames, const std::function<void()>& each = nullptr) {
    // Sets the position directly instead of using the controller, so the distance does not depend
    // on ground or gravity: 4 units a second at 0.02 s is 0.08 a frame.
    for (int i = 0; i < frames; ++i) {
      Vector3 p = body_->transform()->position();
      p.z += speed * Time::deltaTime();
      body_->transform()->set_position(p);
      world_.Step();
      if (each) each();
    }
  }
  Ref<AudioClip> Clip(const std::string& name) { return AudioClip::Create(name, 441, 1, 44100, false); }

  World world_;
  Ref<GameObject> body_, pivot_, camera_;
  Ref<game::PlayerInputState> input_;
  Ref<game::FootstepClipPlayer> clips_;
  Ref<game::FirstPersonMotor> motor_;
};

// Build gives the camera object no tag, so the tag checked here must come from the motion, and
// Camera::main depends on it.
TEST_F(CameraMotionTest, TheCameraIsTaggedSoCameraMainFindsIt) {
  Build();
  EXPECT_EQ(camera_->tag(), CameraMotionBase::kCameraTag);
  EXPECT_EQ(Camera::main().get(), camera_->GetComponent<Camera>().get());
}

TEST_F(CameraMotionTest, YawPerFrameConvergesToTheGainOfTheHeldPad) {
  struct Case {
    const char* name;
    bool touch, padHeld, destroyPad;
    float yaw;
  };
  // A held look pad lowers the gain from 4.5 to 1 even though the mouse supplies the delta. The
  // destroyed pad was held too, but a reference to a destroyed object counts as none, so the gain
  // must be 4.5 again.
  const Case cases[] = {
      {"desktop mouse", false, false, false, 4.5f},
      {"desktop mouse, look pad held", false, true, false, 1.0f},
      {"desktop mouse, held pad destroyed", false, true, true, 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto motion = Build();
    input_->useTouchControls = c.touch;
    auto pad = GameObject::Create("LookPad")->AddComponent<game::TouchDragPad>();
    pad->held = c.padHeld;
    input_->controls.lookPad = pad;
    if (c.destroyPad) {
      Object::Destroy(pad->gameObject());
      world_.Step();
    }
    InputState::SetAxis(CameraMotionBase::kMouseXAxis, 1.0f);
    // The look is smoothed, so a constant axis reaches its full turn per frame gradually; it has
    // to settle before one frame is measured.
    world_.Step(60);
    const float before = Yaw();
    world_.Step();
    EXPECT_NEAR(Yaw() - before, c.yaw, 1e-3f);
    InputState::SetAxis(CameraMotionBase::kMouseXAxis, 0.0f);
    Object::Destroy(body_);
    world_.Step();
  }
}

TEST_F(CameraMotionTest, TouchLookAddsBothDeltasAndAbsentPadsReadZero) {
  auto motion = Build();
  input_->useTouchControls = true;
  world_.Step(5);  // no pads, no look area: nothing moves, nothing throws
  EXPECT_NEAR(Yaw(), 0.0f, 1e-5f);
  EXPECT_FALSE(input_->IsRunHeld());
  EXPECT_FALSE(input_->IsJumpHeld());
  EXPECT_FALSE(input_->IsTogglePadOn());
  EXPECT_FALSE(input_->WasActionPadReleased());
  // The exception among these queries: without a joystick the move vector throws instead of
  // reading zero.
  EXPECT_THROW(input_->GetMoveVector(), NullReferenceException);

  auto pad = GameObject::Create("LookPad")->AddComponent<game::TouchDragPad>();
  pad->dragVelocity = Vector2(50, 0);  // a delta of 1 per frame at dt 0.02
  input_->controls.lookPad = pad;
  world_.Step(60);
  const float before = Yaw();
  world_.Step();
  EXPECT_NEAR(Yaw() - before, 0.45f, 1e-3f);  // not held: the desktop gain 4.5 / 10
}

TEST_F(CameraMotionTest, PitchStopsAtItsLimitsAndDisabledInputFreezesTheLook) {
  auto motion = Build();
  InputState::SetAxis(CameraMotionBase::kMouseYAxis, 1.0f);
  world_.Step(60);
  // Pitch counts upwards while Euler x counts downwards, so a pitch of 60 is a local x of -60,
  // which reads back as 300.
  EXPECT_FLOAT_EQ(motion->pitch, 60.0f);
  EXPECT_NEAR(pivot_->transform()->localEulerAngles().x, 300.0f, 1e-3f);  // looking up
  InputState::SetAxis(CameraMotionBase::kMouseYAxis, -1.0f);
  world_.Step(120);
  EXPECT_FLOAT_EQ(motion->pitch, -60.0f);

  motor_->inputEnabled = false;
  InputState::SetAxis(CameraMotionBase::kMouseXAxis, 1.0f);
  world_.Step(10);
  EXPECT_NEAR(Yaw(), 0.0f, 1e-5f);
}

// Euler angles read back in [0, 360): a pivot tilted up at start is a small upward pitch,
// not one past the limit that the first look would snap to.
TEST_F(CameraMotionTest, APivotTiltedUpAtStartKeepsItsPitch) {
  struct Case {
    const char* name;
    float pivotX, pitch;
  };
  for (const Case& c : {Case{"up", -10.0f, 10.0f}, Case{"down", 20.0f, -20.0f}}) {
    SCOPED_TRACE(c.name);
    // Wired by hand because the tilt must be in place before activation, when the motion takes its
    // starting pitch from the pivot. An x of -10 reads back as 350 and must become a pitch of 10;
    // taken as it stands it would give -350, which the limit turns into -60.
    body_ = GameObject::Create("Body");
    body_->SetActive(false);
    body_->AddComponent<CharacterController>();
    body_->AddComponent<game::PlayerInputState>()->useTouchControls = false;
    body_->AddComponent<game::FootstepClipPlayer>();
    body_->AddComponent<game::FirstPersonMotor>()->set_enabled(false);
    auto pivot = GameObject::Create("Pivot");
    pivot->transform()->set_localEulerAngles(Vector3(c.pivotX, 0, 0));
    auto motion = body_->AddComponent<game::FirstPersonCameraMotion>();
    motion->pitchPivot = pivot->transform();
    motion->bobSettings.camera = GameObject::Create("Camera")->transform();
    body_->SetActive(true);
    world_.Step(3);
    EXPECT_NEAR(motion->pitch, c.pitch, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(pivot->transform()->localRotation(), Quaternion::Euler(c.pivotX, 0, 0)), 0.0f, 1e-2f);
    Object::Destroy(body_);
    world_.Step();
  }
}

// SendMessage finds its method by a string, so the compiler does not notice a rename. ResetPitch
// must also have no effect while holdCamera is set.
TEST_F(CameraMotionTest, ResetPitchAndEnableTouchControlsAreReachedByName) {
  auto motion = Build();
  motion->pitch = 20.0f;
  motion->holdCamera = true;
  body_->SendMessage("ResetPitch");
  EXPECT_FLOAT_EQ(motion->pitch, 20.0f);
  motion->holdCamera = false;
  body_->SendMessage("ResetPitch");
  EXPECT_FLOAT_EQ(motion->pitch, 0.0f);
  body_->SendMessage("EnableTouchControls");
  EXPECT_TRUE(input_->useTouchControls);
}

// A landing: the previous velocity is -10 and the body stands still.
template <class Motion>
void Land(Motion& motion) {
  motion.previousVelocity = Vector3(0, -10, 0);
}

// The spring falls by 0.16, then by 0.125 to -0.285, and meets its limit of -0.3 in the third
// step. The limit applies before scaling: the camera drops by 0.3 times springHeight, here 0.6.
TEST_F(CameraMotionTest, ALandingDipsTheSpringToItsLimitThenItSettles) {
  auto motion = Build();
  motion->bobSettings.springHeight = 2.0f;
  Land(*motion);
  const float rest = camera_->transform()->localPosition().y;
  world_.Step();
  EXPECT_NEAR(motion->springPosition, -0.16f, 1e-4f);
  world_.Step();
  EXPECT_NEAR(motion->springPosition, -0.285f, 1e-3f);
  world_.Step();
  EXPECT_FLOAT_EQ(motion->springPosition, -0.3f);
  world_.Step();  // the camera is written from the last step's outputs
  EXPECT_NEAR(camera_->transform()->localPosition().y, rest - 0.3f * 2.0f, 1e-4f);
  EXPECT_NEAR(camera_->transform()->localEulerAngles().x, 3.0f, 1e-3f);

  // The spring must come to rest exactly. Once position and velocity are both below 0.05 in size
  // they have to become zero in that same step, so a frame showing both small but not zero fails.
  // The 500 frames are a cap of 10 s.
  bool snapped = false;
  for (int i = 0; i < 500 && !snapped; ++i) {
    world_.Step();
    snapped = motion->springPosition == 0.0f && motion->springVelocity == 0.0f;
    if (!snapped && std::fabs(motion->springPosition) < 0.05f && std::fabs(motion->springVelocity) < 0.05f)
      FAIL() << "both below 0.05 but not at rest";
  }
  EXPECT_TRUE(snapped);
}

// Both classes compute the same spring but write the camera at different times:
// FirstPersonCameraMotion shows a step's result in the following step, HeadBobCamera at once.
// After one step the camera is still at rest for the first and 0.16 lower for the second.
TEST_F(CameraMotionTest, TheLaterCopyWritesTheCameraInTheSameStep) {
  struct Case {
    const char* name;
    bool later;
  };
  for (const Case& c : {Case{"FirstPersonCameraMotion", false}, Case{"HeadBobCamera", true}}) {
    SCOPED_TRACE(c.name);
    Ref<CameraMotionBase> motion;
    if (c.later)
      motion = Build<game::HeadBobCamera>();
    else
      motion = Build<game::FirstPersonCameraMotion>();
    const float rest = camera_->transform()->localPosition().y;
    Land(*motion);
    world_.Step();
    EXPECT_NEAR(motion->springPosition, -0.16f, 1e-4f);
    EXPECT_NEAR(camera_->transform()->localPosition().y, c.later ? rest - 0.16f : rest, 1e-4f);
    Object::Destroy(body_);
    world_.Step();
  }
}

// The landing and a walk of 8 units would both move a free camera, so exact equality shows that
// the transform is not written while held. A clip on the source shows that footsteps went on.
TEST_F(CameraMotionTest, HoldCameraKeepsTheTransformButTheSpringAndStepsRun) {
  auto motion = Build();
  clips_->clipSets.push_back({"Stone", {Clip("a"), Clip("b"), Clip("c")}});
  motion->holdCamera = true;
  camera_->transform()->set_localPosition(Vector3(0.1f, 0.2f, 0.3f));
  Land(*motion);
  Walk(4.0f, 100);
  EXPECT_EQ(camera_->transform()->localPosition(), Vector3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(camera_->transform()->localRotation(), Quaternion::identity());
  EXPECT_TRUE(motion->audioSource->clip());
}

TEST_F(CameraMotionTest, FootstepsNeverRepeatAClipAndTheFirstAfterAirIsTheLandingClip) {
  auto motion = Build();
  auto landing = Clip("land");
  clips_->clipSets.push_back({"Stone", {landing, Clip("a"), Clip("b"), Clip("c")}});
  std::vector<std::string> heard;
  // A change of nextStepMark is how a step is detected. Both walks share this variable, so the
  // second one recognises its first step against the last one heard in the first.
  float mark = motion->nextStepMark;
  Walk(5.0f, 400, [&] {
    if (motion->nextStepMark != mark) {
      mark = motion->nextStepMark;
      heard.push_back(motion->audioSource->clip()->name());
    }
  });
  ASSERT_GT(heard.size(), 5u);
  // Checked before the jump, because the landing step below is meant to repeat the clip heard
  // last. Normal steps avoid a repeat by leaving out slot 0, where that clip is kept.
  for (size_t i = 1; i < heard.size(); ++i) EXPECT_NE(heard[i], heard[i - 1]) << "step " << i;

  motor_->grounded = false;
  Walk(5.0f, 40);  // long enough for a step to be due on touching down
  motor_->grounded = true;
  const size_t before = heard.size();
  Walk(5.0f, 200, [&] {
    if (motion->nextStepMark != mark) {
      mark = motion->nextStepMark;
      heard.push_back(motion->audioSource->clip()->name());
    }
  });
  ASSERT_GT(heard.size(), before);
  // Slot 0 now holds the clip heard last before the jump: the landing plays it.
  EXPECT_EQ(heard[before], heard[before - 1]);
}

// A single clip is as silent as none: slot 0 is left out of the normal choice, so there is nothing
// to pick from.
TEST_F(CameraMotionTest, SurfacesWithoutAUsableSetStaySilent) {
  struct Case {
    const char* name;
    std::string setTag;
    int clipCount;
  };
  const Case cases[] = {{"no set for the surface", "Wood", 3}, {"a single clip", "Stone", 1}, {"no clips", "Stone", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto motion = Build();
    game::SurfaceClipSet set;
    set.tag = c.setTag;
    for (int i = 0; i < c.clipCount; ++i) set.clips.push_back(Clip("c" + std::to_string(i)));
    clips_->clipSets.push_back(set);
    const float start = motion->nextStepMark;
    Walk(5.0f, 200);
    EXPECT_GT(motion->nextStepMark, start);  // steps were due
    EXPECT_FALSE(motion->audioSource->clip());
    Object::Destroy(body_);
    world_.Step();
  }
}

TEST_F(CameraMotionTest, StandingStillFadesTheWaveButKeepsTheSideOffset) {
  auto motion = Build();
  // 37 frames stop the walk at a point of the stride where the side offset is not zero; the
  // assertion below keeps the test from passing on a zero that stays zero.
  Walk(4.0f, 37);
  Walk(0.0f, 1);  // the outputs lag the cycle by a step
  const float side = motion->sideOffset;
  ASSERT_NE(side, 0.0f);
  // After 8 s of standing the blend has faded the roll, while the side offset stays where the
  // halted cycle left it.
  Walk(0.0f, 400);
  EXPECT_LT(motion->bobBlend, 0.01f);
  EXPECT_FLOAT_EQ(motion->sideOffset, side);
  EXPECT_NEAR(motion->bobRollAngle, 0.0f, 0.01f);
}

TEST_F(CameraMotionTest, AFrozenTimeScaleLeavesTheBobFiniteAndItGoesOnAfterwards) {
  auto motion = Build();
  clips_->clipSets.push_back({"Stone", {Clip("a"), Clip("b"), Clip("c")}});
  Walk(4.0f, 20);
  // With a delta time of 0, a speed worked out as distance over time would be infinite or NaN for
  // a moving body, and could stay in the spring after time resumes. Walk multiplies by delta time,
  // so the loop has to move the body itself.
  Time::set_timeScale(0.0f);
  for (int i = 0; i < 60; ++i) {
    // Something else moves the body while time stands still.
    body_->transform()->set_position(body_->transform()->position() + Vector3(0, 0, 0.01f));
    world_.Step();
  }
  Time::set_timeScale(1.0f);
  const Vector3 p = camera_->transform()->localPosition();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << p.ToString();
  const float cycle = motion->strideCycle;
  Walk(4.0f, 20);
  EXPECT_TRUE(std::isfinite(motion->springPosition));
  EXPECT_GT(motion->strideCycle, cycle);
  const Vector3 q = camera_->transform()->localPosition();
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << q.ToString();
}

}  // namespace
