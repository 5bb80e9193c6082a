// The simple control set, the other walkers and looks, the use ray with the animator
// trigger it drives, the look-at turn and the camera shake.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/input/cursor.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/input/input_state.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/flow/quality_settings_applier.h"
#include "game/player/camera_shake.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/mouse_look.h"
#include "game/player/player_input_state.h"
#include "game/player/player_use_raycast.h"
#include "game/player/simple_character_mover.h"
#include "game/player/simple_fps_walker.h"
#include "game/player/smooth_look_at_target.h"
#include "game/threats/animator_state_trigger.h"
#include "game/threats/player_capture_handler.h"

using namespace engine;

namespace simple_controls_test {

// Answers the use message without being an animator trigger.
class ToggleRecorder : public MonoBehaviour {
  ENGINE_OBJECT(ToggleRecorder, MonoBehaviour)
 public:
  int toggles = 0;
  void Toggle() { ++toggles; }
  // Messages find their receiver by the declared name, so the string has to match the message that
  // the use ray sends. Without this entry the counter would stay at 0.
  static void Declare(Declaration<ToggleRecorder>& d) { d.Method("Toggle", &ToggleRecorder::Toggle); }
};
ENGINE_REGISTER(ToggleRecorder)

namespace {

class SimpleControlsTest : public ::testing::Test {
 protected:
  // The step length is a parameter so that a derived fixture can run at another frame rate. At the
  // default 0.02 s, 50 steps make one second, which lets tests read a distance as a speed.
  explicit SimpleControlsTest(double dt = 0.02)
      : saved_(Resources::root()), world_(WorldOptions{dt, 0}) {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  }
  // Axes set by a test stay set until they are cleared, and both the input state and the resource
  // root are static, so both are put back for the next test.
  ~SimpleControlsTest() override {
    InputState::Reset();
    Resources::SetRoot(saved_);
  }
  Ref<game::QualitySettingsApplier> Settings(bool simple) {
    auto q = GameObject::Create("Quality")->AddComponent<game::QualitySettingsApplier>();
    q->simpleControls = simple;
    return q;
  }
  // The default place is 50 up with no floor under it, so a walker that applies gravity falls
  // freely and one that does not keeps its height.
  Ref<GameObject> Body(const Vector3& at = Vector3(0, 50, 0)) {
    auto go = GameObject::Create("Body");
    go->transform()->set_position(at);
    go->AddComponent<CharacterController>();
    return go;
  }
  // Down and up lie 0.001 s apart, inside one step, so each call is a single tap.
  void Press(const std::string& key) {
    InputService::Current()->PlayScript(ParseInputScript("0 key down " + key + "\n0.001 key up " + key + "\n", "press"));
  }
  std::string saved_;
  World world_;
};

// A full diagonal has length 1.41 and would give 7.07 units per second if it were not capped at 5.
// The input (0.3, 0.4) has length 0.5 and has to give 2.5, so short input must not be stretched to
// full length.
TEST_F(SimpleControlsTest, SimpleMoversCapTheInputAtMoveSpeedAndObeyTheirGates) {
  struct Case {
    const char* name;
    float x, y;
    bool simple, frozen, moveEnabled;
    float speed;
  };
  const Case cases[] = {
      {"diagonal capped", 1, 1, true, false, true, 5.0f},
      {"inside the circle not scaled up", 0.3f, 0.4f, true, false, true, 2.5f},
      {"keys drive the full motor", 1, 0, false, false, true, 0.0f},
      {"held by the capture handler", 1, 0, true, true, true, 0.0f},
      {"stunned", 1, 0, true, false, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = Settings(c.simple);
    auto body = Body();
    auto capture = body->AddComponent<game::PlayerCaptureHandler>();
    auto mover = body->AddComponent<game::SimpleCharacterMover>();
    world_.Step();
    // This has to follow the first step: enabled any earlier, the mover would be switched off
    // again by the handler's start.
    mover->set_enabled(true);  // the capture handler's start holds the simple walker for 7 s
    capture->frozen = c.frozen;
    mover->moveEnabled = c.moveEnabled;
    InputState::SetAxis("Horizontal", c.x);
    InputState::SetAxis("Vertical", c.y);
    const Vector3 from = body->transform()->position();
    world_.Step(50);
    EXPECT_NEAR((body->transform()->position() - from).magnitude(), c.speed, 0.02f);
    EXPECT_NEAR(body->transform()->position().y, from.y, 1e-4f);  // no gravity
    Object::Destroy(body);
    Object::Destroy(settings->gameObject());
    // Destroyed objects leave during a step, so the next case meets only its own settings object
    // and body.
    world_.Step();
  }
}

TEST_F(SimpleControlsTest, TheSecondMoverWaitsUntilEnabled) {
  auto body = Body();
  auto mover = body->AddComponent<game::SimpleCharacterMover2>();
  // The axis is already at full while the mover is off, so standing still for ten steps is the
  // work of the enabled flag and not of missing input.
  InputState::SetAxis("Vertical", 1);
  world_.Step(10);
  EXPECT_FALSE(mover->enabled());
  EXPECT_NEAR(body->transform()->position().z, 0.0f, 1e-5f);
  mover->set_enabled(true);
  world_.Step(50);
  // The tolerance of 0.15 leaves room for one step more or less, which is 5 × 0.02 = 0.1 of
  // travel.
  EXPECT_NEAR(body->transform()->position().z, 5.0f, 0.15f);
}

class FpsWalkerFallTest : public SimpleControlsTest, public ::testing::WithParamInterface<int> {
 protected:
  // The test parameter is the frame rate, and the base fixture takes its inverse as the step
  // length.
  FpsWalkerFallTest() : SimpleControlsTest(1.0 / GetParam()) {}
};

// The vertical speed is rebuilt every update: the fall is gravity × dt per second.
TEST_P(FpsWalkerFallTest, FallsAtGravityTimesTheFrameTimeEachSecond) {
  const int fps = GetParam();
  auto body = Body();
  auto camera = GameObject::Create("Camera")->AddComponent<Camera>();
  auto walker = body->AddComponent<game::SimpleFpsWalker>();
  walker->playerCamera = camera;
  // Two steps pass before the height is read, so the walker's first frames are not part of the
  // measured second.
  world_.Step(2);
  const float from = body->transform()->position().y;
  world_.Step(fps);
  // With a constant 150, the fall over one second is 2.5 at 60 frames and 5 at 30. A walker that
  // built up speed from frame to frame would fall much further and fail at both rates.
  EXPECT_NEAR(from - body->transform()->position().y, 150.0f / static_cast<float>(fps), 1e-2f);
}
INSTANTIATE_TEST_SUITE_P(Rates, FpsWalkerFallTest, ::testing::Values(60, 30));

// With the axis held at 1, a sensitivity of 3 has to turn the body 9 degrees per step, its square.
// One step is measured after 100 others, so the check is on the steady rate and not on the start.
TEST_F(SimpleControlsTest, CursorLockLookSquaresItsSensitivityAndStopsWhilePaused) {
  auto settings = Settings(true);
  auto body = Body();
  body->AddComponent<game::PlayerCaptureHandler>();
  auto camera = GameObject::Create("Camera");
  auto look = body->AddComponent<game::CursorLockMouseLook>();
  // The look is stopped through this reference: the test pauses the settings object and not the
  // look itself.
  look->lookBlocker = settings;
  look->bodyTransform = body->transform();
  look->cameraTransform = camera->transform();
  look->horizontalSensitivity = 3.0f;
  InputState::SetAxis(game::CameraMotionBase::kMouseXAxis, 1.0f);
  world_.Step();
  look->set_enabled(true);  // the capture handler's start holds the mouse look for 7 s
  world_.Step(100);
  const float before = body->transform()->eulerAngles().y;
  world_.Step();
  EXPECT_NEAR(body->transform()->eulerAngles().y - before, 9.0f, 1e-3f);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);

  // The mouse axis stays at 1 during the pause, so a yaw that does not change shows that the input
  // is being ignored.
  settings->paused = true;
  const float paused = body->transform()->eulerAngles().y;
  world_.Step(10);
  EXPECT_FLOAT_EQ(body->transform()->eulerAngles().y, paused);
}

TEST_F(SimpleControlsTest, MouseLookPitchStopsAtNinetyDegrees) {
  auto body = Body();
  auto camera = GameObject::Create("Camera");
  auto look = body->AddComponent<game::MouseLook>();
  look->bodyTransform = body->transform();
  look->cameraTransform = camera->transform();
  // A negative axis value raises the pitch, and a positive pitch looks down. Forty steps of it
  // would run past 90 if nothing held the angle there.
  InputState::SetAxis(game::CameraMotionBase::kMouseYAxis, -1.0f);
  world_.Step(40);
  EXPECT_FLOAT_EQ(look->pitch, 90.0f);
  EXPECT_NEAR(camera->transform()->forward().y, -1.0f, 1e-4f);  // straight down
}

// The door is 0.01 thick and centred on its position, so its near face is at 1.995 or 2.395, on
// either side of the 2.3 reach. The third case puts the door in reach but leaves the trigger off,
// and then no message may be sent.
TEST_F(SimpleControlsTest, TheUseRayReachesATriggerWithin2Point3AndTheLightKeyToggles) {
  struct Case {
    const char* name;
    float distance;
    bool trigger;
    int toggles;
  };
  const Case cases[] = {{"door in reach", 2.0f, true, 1},
                        {"door out of reach", 2.4f, true, 0},
                        {"no animator trigger", 2.0f, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto player = GameObject::Create("Player");
    auto eye = GameObject::Create("Eye");
    eye->transform()->set_position(Vector3(0, 1, 0));
    auto light = GameObject::Create("Light");
    auto use = player->AddComponent<game::PlayerUseRaycast>();
    use->rayOrigin = eye;
    use->lightObject = light;
    use->toggleSound = player->AddComponent<AudioSource>();
    use->toggleSound->set_clip(AudioClip::Create("click", 44100, 1, 44100, false));
    auto door = GameObject::Create("Door");
    door->transform()->set_position(Vector3(0, 1, c.distance));
    door->AddComponent<BoxCollider>()->set_size(Vector3(2, 2, 0.01f));
    // The trigger is disabled and has no animator beside it, yet the first case expects the use to
    // work. What counts is that the component is there, not that it is running.
    if (c.trigger) door->AddComponent<game::AnimatorStateTrigger>()->set_enabled(false);
    auto panel = GameObject::Create("Panel");
    // The recorder sits on a child and the trigger on the parent, so a message sent to the hit
    // object alone would not be counted.
    panel->transform()->SetParent(door->transform(), false);
    auto recorder = panel->AddComponent<ToggleRecorder>();
    // The door was placed through its transform. Its collider has to be brought up to date before
    // a ray can meet it at the new distance.
    Physics::SyncTransforms();
    world_.Step();
    Press("E");
    world_.Step(2);
    EXPECT_EQ(recorder->toggles, c.toggles);  // broadcast to the children too

    Press("F");
    world_.Step(2);
    EXPECT_FALSE(light->activeSelf());
    Press("F");
    world_.Step(2);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_TRUE(use->toggleSound->isPlaying());
    // The panel is not in this list because it is a child of the door and goes with it.
    for (auto& go : {player, eye, light, door}) Object::Destroy(go);
    world_.Step();
  }
}

TEST_F(SimpleControlsTest, AnAnimatorTriggerAlternatesDropsRequestsMidMovementAndMovesItsPartner) {
  // The object is built inactive so that the controller, the trigger and the partner are all in
  // place before any component starts. The partner is assigned further down, before the objects
  // are activated.
  auto make = [](const char* name) {
    auto go = GameObject::Create(name);
    go->SetActive(false);
    go->AddComponent<Animator>()->set_runtimeAnimatorController(Resources::Load<AnimatorController>("Anim/Door"));
    go->AddComponent<game::AnimatorStateTrigger>();
    return go;
  };
  auto left = make("Left");
  auto right = make("Right");
  auto a = left->GetComponent<game::AnimatorStateTrigger>();
  auto b = right->GetComponent<game::AnimatorStateTrigger>();
  // The link runs one way, from left to right. The right trigger has no partner of its own, so the
  // two cannot pass a request back and forth without end.
  a->partner = right;
  left->SetActive(true);
  right->SetActive(true);
  world_.Step();
  EXPECT_TRUE(a->hasPartner);
  EXPECT_FALSE(b->hasPartner);
  auto state = [](const Ref<GameObject>& go, const char* name) {
    return go->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(name);
  };
  a->Toggle();  // the closed state has not played through yet
  EXPECT_FALSE(a->open);
  // 55 steps are 1.1 s, long enough for the current state to play through. Until it has, a request
  // is dropped and not kept for later, which the direct calls around the waits confirm.
  world_.Step(55);
  // This goes by message name, as a use from outside would, while the other requests here call the
  // method directly. Both ways have to lead to the same movement.
  left->SendMessage(game::AnimatorStateTrigger::kUseMessage);
  world_.Step();
  EXPECT_TRUE(a->open);
  EXPECT_TRUE(b->open);
  EXPECT_TRUE(b->partnerOpen);
  EXPECT_TRUE(state(left, "Open"));
  EXPECT_TRUE(state(right, "Open"));
  a->Toggle();  // mid-movement: dropped
  EXPECT_TRUE(a->open);
  world_.Step(55);
  a->Toggle();
  world_.Step();
  EXPECT_FALSE(a->open);
  EXPECT_FALSE(b->open);
  EXPECT_TRUE(state(right, "Close"));
}

// The target is 30 above and equally far along x and z, so the yaw has to settle at 45 while the
// forward direction stays level. The height difference must not show up as pitch.
TEST_F(SimpleControlsTest, TheLookAtTurnNeverTilts) {
  auto turner = GameObject::Create("Turner");
  auto look = turner->AddComponent<game::SmoothLookAtTarget>();
  auto target = GameObject::Create("Target");
  target->transform()->set_position(Vector3(10, 30, 10));
  look->SetTarget(target->transform());
  world_.Step(200);
  EXPECT_NEAR(turner->transform()->eulerAngles().y, 45.0f, 0.01f);
  EXPECT_NEAR(turner->transform()->forward().y, 0.0f, 1e-5f);
  look->ClearTarget();
  // Still followed, the target at (-10, 0, 0) would pull the yaw towards 270, so holding 45 shows
  // that clearing let go of it.
  target->transform()->set_position(Vector3(-10, 0, 0));
  world_.Step(50);
  EXPECT_NEAR(turner->transform()->eulerAngles().y, 45.0f, 0.01f);
}

// The first shake would end at 0.1 s. Restarted at 0.06, it is still running at 0.14 with about
// 0.02 s left, and two more steps take it past its end at 0.16.
TEST_F(SimpleControlsTest, AShakeDuringAShakeRestartsTheFullDuration) {
  auto camera = GameObject::Create("Camera");
  camera->transform()->set_localPosition(Vector3(1, 2, 3));
  auto shake = camera->AddComponent<game::CameraShake>();
  EXPECT_EQ(game::CameraShake::instance, shake);
  game::CameraShake::instance->Shake();
  world_.Step(3);  // 0.06 s of the 0.1
  EXPECT_NE(camera->transform()->localPosition(), Vector3(1, 2, 3));
  shake->Shake();
  world_.Step(4);  // 0.08 s: past the first shake's end, inside the second's
  EXPECT_GT(shake->remaining, 0.0f);
  EXPECT_LE((camera->transform()->localPosition() - Vector3(1, 2, 3)).magnitude(), 0.5f);
  world_.Step(2);
  // The comparison is with the place before either shake. A restart that took the shaken position
  // as the new rest place would leave the camera slightly off.
  EXPECT_EQ(camera->transform()->localPosition(), Vector3(1, 2, 3));
}

TEST_F(SimpleControlsTest, TheCaptureHandlerSwitchesTheCameraMotionWithTheMotor) {
  auto body = Body();
  // The body is inactive while its parts are added, so the camera references are set and the motor
  // and motion both exist before the capture handler starts.
  body->SetActive(false);
  body->AddComponent<game::PlayerInputState>()->useTouchControls = false;
  body->AddComponent<game::FootstepClipPlayer>();
  auto motor = body->AddComponent<game::FirstPersonMotor>();
  auto motion = body->AddComponent<game::FirstPersonCameraMotion>();
  auto camera = GameObject::Create("Camera");
  motion->pitchPivot = camera->transform();
  motion->bobSettings.camera = camera->transform();
  auto capture = body->AddComponent<game::PlayerCaptureHandler>();
  body->SetActive(true);
  world_.Step();
  capture->SetControlsLocked(true);
  EXPECT_FALSE(motor->enabled());
  EXPECT_FALSE(motion->enabled());
  capture->SetControlsLocked(false);
  EXPECT_TRUE(motor->enabled());
  EXPECT_TRUE(motion->enabled());
  // The capture comes after the controls were unlocked, so the motion has to be switched off again
  // by the catch itself and not by an earlier lock.
  capture->OnCaught(false);
  EXPECT_FALSE(motion->enabled());
}

}  // namespace
}  // namespace simple_controls_test
