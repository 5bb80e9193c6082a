// The camera tools: the focus sequence, the mouse dragger, the orbit camera, the zoom,
// the billboard and the material picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "game/player/camera_tools/billboard_to_camera.h"
#include "game/player/camera_tools/camera_focus_sequence.h"
#include "game/player/camera_tools/camera_zoom.h"
#include "game/player/camera_tools/object_dragger.h"
#include "game/player/camera_tools/orbit_camera.h"
#include "game/player/camera_tools/random_material_picker.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/player_input_state.h"
#include "support/expect_math.h"
#include "support/log_problems.h"

namespace {

using namespace engine;

// Runs at 60 frames a second, so a rate per second shows up as a sixtieth in one frame. The input
// state is static and has to be reset after a test, or held buttons would reach the next one.
class CameraToolsTest : public ::testing::Test {
 protected:
  CameraToolsTest() : world_(WorldOptions{1.0 / 60.0, 0}) {}
  ~CameraToolsTest() override { InputState::Reset(); }

  Ref<Camera> MainCamera(const Vector3& pos = Vector3::zero()) {
    auto go = GameObject::Create("Main Camera");
    // The tag is what lets Camera::main, and the tools that look for a camera themselves, find
    // this one.
    go->set_tag("MainCamera");
    go->transform()->set_position(pos);
    return go->AddComponent<Camera>();
  }
  // A first-person player whose camera is the first camera of the scene.
  Ref<game::FirstPersonCameraMotion> Player(Ref<Camera>& camera) {
    // Returns the motion and hands the camera back through the reference. The body stays inactive
    // until pivot and camera are assigned, so the motion wakes with both in place. The motor is
    // disabled, which keeps the player from falling.
    auto body = GameObject::Create("Player");
    body->SetActive(false);
    body->AddComponent<CharacterController>();
    body->AddComponent<game::PlayerInputState>()->useTouchControls = false;
    body->AddComponent<game::FootstepClipPlayer>();
    auto motor = body->AddComponent<game::FirstPersonMotor>();
    auto head = GameObject::Create("Head");
    head->transform()->SetParent(body->transform(), false);
    auto cam = GameObject::Create("Camera");
    cam->transform()->SetParent(head->transform(), false);
    camera = cam->AddComponent<Camera>();
    auto motion = body->AddComponent<game::FirstPersonCameraMotion>();
    motion->pitchPivot = head->transform();
    motion->bobSettings.camera = cam->transform();
    motor->set_enabled(false);
    body->SetActive(true);
    return motion;
  }
  void RunFor(double seconds) {
    // The small margin absorbs rounding in the summed frame times: 2 s should be 120 frames, and a
    // sum a hair below 2 must not add another.
    const double end = Time::timeAsDouble() + seconds;
    while (Time::timeAsDouble() < end - 1e-9) world_.Step();
  }

  World world_;
};

TEST_F(CameraToolsTest, TheFocusSequenceTurnsPunchesTheViewAndLeavesTheControllerOff) {
  struct Case {
    const char* name;
    int axisOption;
    bool turns, punches;
  };
  const std::vector<Case> cases = {
      {"full turn and punch", 3, true, true},
      {"about y only", 1, true, false},
      {"no turn", 7, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a scene of its own. RunFor steps the fixture's world, so the test needs its
    // own runTo for this one.
    World world(WorldOptions{1.0 / 60.0, 0});
    Ref<Camera> camera;
    auto motion = Player(camera);
    // Differs from the 60 at which the sequence ends, so the last check can tell a fixed end value
    // from a restored one.
    camera->set_fieldOfView(40.0f);
    auto target = GameObject::Create("Target");
    target->transform()->set_position(Vector3(10, 0, 10));  // 45 degrees to the right
    auto focus = camera->gameObject()->AddComponent<game::CameraFocusSequence>();
    focus->mode = 1;
    focus->axisOption = c.axisOption;
    focus->target = target->transform();
    world.Step();
    // Neither field was assigned here: the tool found the camera on its own object and the
    // player's motion by itself.
    EXPECT_EQ(focus->camera, camera);
    EXPECT_EQ(focus->viewController, motion);
    focus->trigger = true;
    const double start = Time::timeAsDouble();
    auto elapsed = [&] { return Time::timeAsDouble() - start; };
    world.Step();
    EXPECT_FALSE(focus->trigger);
    EXPECT_FALSE(motion->enabled());
    // Tracks the minimum over the frames, because the narrowest view need not fall on the frame
    // sampled at 0.5 s. That sample is therefore allowed to be off by 1, while the minimum must be
    // exactly 25.
    float lowest = camera->fieldOfView();
    auto runTo = [&](double t) {
      while (elapsed() < t) {
        world.Step();
        lowest = std::min(lowest, camera->fieldOfView());
      }
    };
    runTo(0.5);
    const float yaw = camera->transform()->eulerAngles().y;
    if (c.turns)
      EXPECT_NEAR(yaw, 45.0f, 2.0f);
    else
      EXPECT_NEAR(yaw, 0.0f, 1e-3f);
    // Within a physics step of 0.5 s the view is at its narrowest.
    EXPECT_NEAR(camera->fieldOfView(), c.punches ? 25.0f : 40.0f, 1.0f);
    runTo(1.6);
    EXPECT_FLOAT_EQ(lowest, c.punches ? 25.0f : 40.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), c.punches ? 60.0f : 40.0f);
    EXPECT_FALSE(motion->enabled());
  }
}

TEST_F(CameraToolsTest, FocusWithoutAViewControllerStillRunsOnce) {
  auto camera = MainCamera();
  auto target = GameObject::Create("Target");
  // Directly behind the camera, so the finished turn is 180 degrees. The empty log at the end
  // shows that a missing view controller is accepted quietly.
  target->transform()->set_position(Vector3(0, 0, -5));
  auto focus = camera->gameObject()->AddComponent<game::CameraFocusSequence>();
  focus->mode = 1;
  focus->target = target->transform();
  world_.Step();
  focus->trigger = true;
  RunFor(2.0);
  EXPECT_FALSE(focus->trigger);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f);
  EXPECT_NEAR(std::fabs(camera->transform()->eulerAngles().y - 180.0f), 0.0f, 2.0f);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST_F(CameraToolsTest, TheDraggerCarriesTheBodyUnderTheMouseAndDropsItOnRelease) {
  auto camera = MainCamera();
  auto box = GameObject::Create("Box");
  box->transform()->set_position(Vector3(0, 0, 5));
  box->AddComponent<BoxCollider>();
  auto body = box->AddComponent<Rigidbody>();
  auto dragger = box->AddComponent<game::ObjectDragger>();
  body->set_useGravity(false);  // hangs still until picked
  world_.Step();
  // The camera is a static member, shared by the draggers and found without being assigned.
  ASSERT_EQ(game::ObjectDragger::dragCamera, camera);
  const Vector2 centre(camera->pixelWidth() / 2.0f, camera->pixelHeight() / 2.0f);
  InputState::SetMousePosition(centre);
  InputState::SetMouseButton(1, true);  // without Alt: no drag
  world_.Step();
  EXPECT_FALSE(dragger->dragging);
  // The button is released for a frame so that the next press, now with Alt, counts as a new
  // press.
  InputState::SetMouseButton(1, false);
  world_.Step();

  InputState::SetKey(KeyCode::LeftAlt, true);
  InputState::SetMouseButton(1, true);
  world_.Step();
  ASSERT_TRUE(dragger->dragging);
  EXPECT_FALSE(body->useGravity());
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
  EXPECT_FLOAT_EQ(dragger->grabDistance, 5.0f);
  // The body follows the mouse at the grab distance; the pointer need not stay on it.
  InputState::SetKey(KeyCode::LeftAlt, false);
  // The third component is the depth from the camera, here the grab distance, so the point lies
  // where the body should hang once the mouse is 100 pixels to the right.
  const Vector3 aside = camera->ScreenToWorldPoint(Vector3(centre.x + 100, centre.y, 5));
  InputState::SetMousePosition(Vector2(centre.x + 100, centre.y));
  world_.Step(2);
  ExpectNear(body->position(), aside, 1e-3f);
  EXPECT_TRUE(dragger->dragging);

  // The release frame still turns the body with Alt and the horizontal axis.
  InputState::SetKey(KeyCode::LeftAlt, true);
  InputState::SetAxis("Horizontal", 1.0f);
  InputState::SetMouseButton(1, false);
  world_.Step();
  EXPECT_FALSE(dragger->dragging);
  // Dropping turns gravity on rather than restoring what was found at the grab: it was off before
  // the drag.
  EXPECT_TRUE(body->useGravity());
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
  // 100 degrees a second for one frame is about 1.67 degrees. The next step keeps Alt and the axis
  // held and must add nothing.
  EXPECT_NEAR(box->transform()->eulerAngles().y, 100.0f / 60.0f, 1e-3f);
  world_.Step();
  EXPECT_NEAR(box->transform()->eulerAngles().y, 100.0f / 60.0f, 1e-3f);  // no longer dragging: no turn
}

TEST_F(CameraToolsTest, OrbitPitchWrapsAndClampsAndTheFirstYawIsUnsigned) {
  struct Case {
    float angle, want;
  };
  // Whole turns are removed before the limits apply: -400 + 360 = -40 and 370 - 360 = 10, both
  // inside the range. 100 and -100 need no wrapping and are cut to 80 and -80.
  for (const Case& c : {Case{-400, -40}, Case{370, 10}, Case{100, 80}, Case{-100, -80}, Case{30, 30}})
    EXPECT_FLOAT_EQ(game::OrbitCamera::WrapAndClamp(c.angle, -80, 80), c.want) << c.angle;

  auto go = GameObject::Create("Orbit");
  go->transform()->set_eulerAngles(Vector3(0, -90, 0));
  auto orbit = go->AddComponent<game::OrbitCamera>();
  // No step is needed because the component sets itself up when added. It was given no target, so
  // it makes one 5 units ahead; facing -90 degrees, ahead is -x.
  EXPECT_FLOAT_EQ(orbit->yaw, 90.0f);  // -90 seen as the unsigned angle
  ASSERT_TRUE(orbit->target);
  ExpectNear(orbit->target->position(), Vector3(-5, 0, 0), 1e-4f);

  // Left-button orbiting upwards stops at the pitch limit.
  InputState::SetMouseButton(0, true);
  InputState::SetAxis("Mouse Y", -10.0f);
  world_.Step(10);
  EXPECT_FLOAT_EQ(orbit->pitch, 80.0f);
}

TEST_F(CameraToolsTest, AnIdleOrbitStartsTurningAfterTheIdleDelayAndSpeedsUp) {
  auto go = GameObject::Create("Orbit");
  go->transform()->set_position(Vector3(0, 0, -5));
  auto orbit = go->AddComponent<game::OrbitCamera>();
  std::vector<float> yaws;
  // yaws[i] is the yaw after i + 1 frames. The later checks compare the turn of single frames, so
  // they test the speed rather than the angle.
  for (int i = 0; i < 60; ++i) {
    world_.Step();
    yaws.push_back(orbit->yaw);
  }
  EXPECT_FLOAT_EQ(yaws[48], 0.0f);  // 49 frames: the counter is still below the delay
  EXPECT_GT(yaws[52], 0.0f);
  EXPECT_GT(yaws[59] - yaws[58], yaws[53] - yaws[52]);
  // It keeps the distance to the target it made.
  EXPECT_NEAR(Vector3::Distance(go->transform()->position(), orbit->target->position()), 5.0f, 1e-3f);

  // The wheel zooms within the limits.
  InputState::SetAxis("Mouse ScrollWheel", 5.0f);
  // The limits are checked on the desired distance, which is clamped exactly; a positive wheel
  // value moves closer, down to 0.6, and a negative one moves away, up to 20.
  world_.Step(200);
  EXPECT_FLOAT_EQ(orbit->desiredDistance, 0.6f);
  InputState::SetAxis("Mouse ScrollWheel", -5.0f);
  world_.Step(200);
  EXPECT_FLOAT_EQ(orbit->desiredDistance, 20.0f);
}

TEST_F(CameraToolsTest, TheZoomClampsAtOncePlaysOnEveryMovingFrameAndRestoresOnRelease) {
  auto camera = MainCamera();
  auto go = GameObject::Create("Zoom");
  auto source = go->AddComponent<AudioSource>();
  auto zoom = go->AddComponent<game::CameraZoom>();
  zoom->camera = camera;
  zoom->audioSource = source;
  zoom->widenClip = AudioClip::Create("Widen", 441, 1, 44100, false);
  zoom->narrowClip = AudioClip::Create("Narrow", 441, 1, 44100, false);
  // Lets the zoom record the resting field of view, which it returns to on release.
  world_.Step();
  EXPECT_FLOAT_EQ(zoom->restFieldOfView, 60.0f);
  auto played = [](const char* clip) {
    return std::count_if(AudioSource::playLog().begin(), AudioSource::playLog().end(),
                         [&](const AudioPlayRecord& r) { return r.clip == clip; });
  };
  InputState::SetMouseButton(1, true);
  InputState::SetAxis("Mouse Y", 1.0f);
  world_.Step();
  // The view jumps from 60 to the upper limit of 10 in one frame instead of approaching it in
  // steps. The sound follows the mouse and not the view, so the three frames at the limit play the
  // clip again, four times in all.
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 10.0f);
  world_.Step(3);  // held at the limit, still sounding
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 10.0f);
  EXPECT_EQ(played("Widen"), 4);
  // The size of the axis does not matter, just its sign: -30 still narrows the view by 1 a frame,
  // from 10 to 9 to 8.
  InputState::SetAxis("Mouse Y", -30.0f);
  world_.Step(2);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 8.0f);  // a step of 1 a frame
  EXPECT_EQ(played("Narrow"), 2);
  InputState::SetAxis("Mouse Y", 0.0f);
  world_.Step();
  EXPECT_EQ(played("Widen") + played("Narrow"), 6);
  InputState::SetMouseButton(1, false);
  world_.Step();
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f);
}

TEST_F(CameraToolsTest, TheBillboardFacesTheCameraEveryFrameOrOnce) {
  auto camera = MainCamera(Vector3(0, 0, -10));
  auto every = GameObject::Create("Every")->AddComponent<game::BillboardToCamera>();
  auto once = GameObject::Create("Once");
  // faceOnce has to be set before activation, as the single turn happens early; a billboard
  // created active could use it up or start in the other mode.
  once->SetActive(false);
  once->AddComponent<game::BillboardToCamera>()->faceOnce = true;
  once->SetActive(true);
  world_.Step();
  EXPECT_EQ(every->camera, camera);
  ExpectNear(every->transform()->forward(), Vector3(0, 0, -1), 1e-5f);
  ExpectNear(once->transform()->forward(), Vector3(0, 0, -1), 1e-5f);
  camera->transform()->set_position(Vector3(10, 0, 0));
  world_.Step();
  ExpectNear(every->transform()->forward(), Vector3(1, 0, 0), 1e-5f);
  ExpectNear(once->transform()->forward(), Vector3(0, 0, -1), 1e-5f);
}

TEST_F(CameraToolsTest, ThePickerChoosesAmongItsMaterialsAndKeepsTheRendererWithNone) {
  auto make = [](const std::vector<Ref<Material>>& materials, const Ref<Material>& own) {
    auto go = GameObject::Create("Picked");
    // Inactive until renderer and materials are assigned, so that a pick made on activation
    // already has them.
    go->SetActive(false);
    auto r = go->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(own);
    auto p = go->AddComponent<game::RandomMaterialPicker>();
    p->targetRenderer = r;
    p->materials = materials;
    go->SetActive(true);
    return p;
  };
  // Materials need a shader to be created from, so a minimal one is registered under the name
  // looked up below.
  Shader::Register({"Test/Plain", 1, {}});
  auto material = [](const char* name) {
    auto m = Material::New(Shader::Find("Test/Plain"));
    m->set_name(name);
    return m;
  };
  auto own = material("Own");
  auto a = material("A");
  auto b = material("B");
  auto single = make({a}, own);
  auto pair = make({a, b}, own);
  auto none = make({}, own);
  world_.Step();
  EXPECT_EQ(single->targetRenderer->sharedMaterial(), a);
  bool sawA = false, sawB = false;
  // If both materials are equally likely, 40 picks miss one of them with a chance of about 1 in
  // 2^39, so the test does not fail by bad luck.
  for (int i = 0; i < 40; ++i) {
    pair->Pick();
    single->Pick();
    EXPECT_EQ(single->targetRenderer->sharedMaterial(), a);
    sawA |= pair->targetRenderer->sharedMaterial() == a;
    sawB |= pair->targetRenderer->sharedMaterial() == b;
  }
  EXPECT_TRUE(sawA && sawB);
  none->Pick();
  EXPECT_EQ(none->targetRenderer->sharedMaterial(), own);
  // Exactly one line is expected for the whole test, although the picker without materials is both
  // activated and asked to pick.
  EXPECT_EQ(testing_support::LogProblems(), std::string(game::RandomMaterialPicker::kNoMaterials) + "\n");
}

}  // namespace
