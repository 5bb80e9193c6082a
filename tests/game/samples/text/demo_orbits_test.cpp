/*
 * Drives the orbit camera and the orbiting light through whole world steps, setting simulated
 * input first and then comparing fields and transforms. Each case builds its own sample world, so
 * no orbit state carries over from one case to the next. The camera's expected values start from a
 * distance of 30, a pitch of 30 degrees and a yaw of 0. OrbitRig attaches the camera component and
 * turns smoothing off, so that a single step puts the camera in its final place; tests about
 * smoothing turn it on again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/io/application.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "game/samples/text/demo_orbits.h"
#include "game/samples/text/text_samples_fixture.h"

using namespace engine;
using game::DemoLightOrbit;
using game::DemoOrbitCamera;

namespace textsamples {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-2f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The orbit camera on the main camera, around `target`, with no position smoothing.
struct OrbitRig {
  // The camera is inactive while the component is added, so its start-up runs at SetActive(true)
  // and already finds the target and the smoothing flag set. A null target is allowed and leads to
  // a proxy.
  explicit OrbitRig(SampleWorld& s, Ref<Transform> target = nullptr) {
    s.camera->SetActive(false);
    orbit = s.camera->AddComponent<DemoOrbitCamera>();
    orbit->smoothPosition = false;
    orbit->orbitTarget = target;
    s.camera->SetActive(true);
  }
  Ref<DemoOrbitCamera> orbit;
};

TEST(DemoOrbitCamera, StandsAtTheOrbitOffsetOnWorldOrTargetAxesAndLooksAtTheTarget) {
  struct Case {
    const char* name;
    int mode;
    float targetYaw;
    // At distance 30 and pitch 30 the height is 30 * sin 30 = 15 and the way back 30 * cos 30 =
    // 25.98. A target turned by 90 degrees swings that from -z to -x, but only in mode 0.
    Vector3 expected;
  } cases[] = {
      {"world axes", 1, 0, {0, 15, -25.98f}},
      {"world axes ignore the target's turn", 1, 90, {0, 15, -25.98f}},
      {"target axes", 0, 90, {-25.98f, 15, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleWorld s;
    Ref<GameObject> target = GameObject::Create("Target");
    target->transform()->set_rotation(Quaternion::Euler(0, c.targetYaw, 0));
    OrbitRig rig(s, target->transform());
    rig.orbit->offsetMode = c.mode;
    s.world.Step();
    const Ref<Transform> cam = s.camera->transform();
    ExpectNear(cam->position(), c.expected);
    // The target stands at the origin, so the view must run from the camera straight to zero.
    ExpectNear(cam->forward(), (Vector3::zero() - c.expected).normalized(), 1e-4f);
  }
}

TEST(DemoOrbitCamera, ModeTwoKeepsItsLastGoalAndSmoothingHeadsThere) {
  SampleWorld s;
  Ref<GameObject> target = GameObject::Create("Target");
  target->transform()->set_position(Vector3(3, 0, 0));
  OrbitRig rig(s, target->transform());
  // This mode computes no new goal, so the goal stays at its initial zero even though the target
  // is at x = 3.
  rig.orbit->offsetMode = 2;
  rig.orbit->smoothPosition = true;
  s.camera->transform()->set_position(Vector3(10, 10, 10));
  // Enough steps for the smoothed move from (10, 10, 10) to settle within the tolerance. From the
  // origin the target then lies along +x, as the forward check expects.
  s.world.Step(600);
  ExpectNear(s.camera->transform()->position(), Vector3::zero());
  ExpectNear(s.camera->transform()->forward(), Vector3(1, 0, 0), 1e-3f);
}

TEST(DemoOrbitCamera, ZoomsByScrollTenfoldWithShiftAndByAPinch) {
  struct Case {
    const char* name;
    bool shift;
    float scroll;
    float pinchFrom, pinchTo;  // finger distance in pixels; 0: no touches
    // One scroll unit takes 5 off the start distance of 30, or 50 with shift: 30 - 50 is clamped
    // to 2, and 30 + 100 to 100. A pinch counts 0.25 per pixel, so ten pixels apart give 27.5 and
    // ten together 32.5.
    float distance;
  } cases[] = {
      {"one scroll unit", false, 1, 0, 0, 25},
      {"with shift, clamped", true, 1, 0, 0, 2},
      {"scrolling out to the upper bound", true, -2, 0, 0, 100},
      {"a pinch apart by ten pixels", false, 0, 100, 110, 27.5f},
      {"a pinch together", false, 0, 110, 100, 32.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleWorld s;
    Ref<GameObject> target = GameObject::Create("Target");
    OrbitRig rig(s, target->transform());
    s.world.Step();
    // A pinch is a change of finger distance between two steps, so the first distance needs a step
    // of its own before the second finger moves.
    if (c.pinchFrom > 0) {
      InputState::SetTouch(0, Vector2(100, 100));
      InputState::SetTouch(1, Vector2(100 + c.pinchFrom, 100));
      s.world.Step();
      InputState::SetTouch(1, Vector2(100 + c.pinchTo, 100));
    }
    InputState::SetKey(KeyCode::LeftShift, c.shift);
    InputState::SetAxis(DemoOrbitCamera::kScrollAxis, c.scroll);
    s.world.Step();
    EXPECT_FLOAT_EQ(rig.orbit->orbitDistance, c.distance);
  }
}

TEST(DemoOrbitCamera, DragsPitchAndYawOnlyWithShiftAndKeepsYawWithinATurn) {
  struct Case {
    const char* name;
    bool shift;
    float startYaw, mouseX, mouseY;
    // One mouse unit turns by 2 degrees: 359 + 5 = 364 wraps to 4, and 2 - 5 = -3 wraps to 357.
    // Pitch falls as the mouse value rises: 30 - 10 = 20, while 30 + 80 = 110 is clamped to 85.
    float yaw, pitch;
  } cases[] = {
      {"past a full turn", true, 359, 2.5f, 0, 4, 30},
      {"below zero", true, 2, -2.5f, 0, 357, 30},
      {"pitch clamps at its top", true, 0, 0, -40, 0, 85},
      {"pitch down", true, 0, 0, 5, 0, 20},
      {"no shift, no drag", false, 10, 2.5f, 5, 10, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleWorld s;
    Ref<GameObject> target = GameObject::Create("Target");
    OrbitRig rig(s, target->transform());
    rig.orbit->yawDegrees = c.startYaw;
    InputState::SetKey(KeyCode::LeftShift, c.shift);
    // Held in the last case too, so there it is the missing shift alone that prevents the drag.
    InputState::SetMouseButton(1, true);
    InputState::SetAxis(DemoOrbitCamera::kMouseXAxis, c.mouseX);
    InputState::SetAxis(DemoOrbitCamera::kMouseYAxis, c.mouseY);
    s.world.Step();
    EXPECT_FLOAT_EQ(rig.orbit->yawDegrees, c.yaw);
    EXPECT_FLOAT_EQ(rig.orbit->pitchDegrees, c.pitch);
  }
}

TEST(DemoOrbitCamera, AShiftClickPicksOnlyNearObjectsOnThePickLayers) {
  struct Case {
    const char* name;
    int layer;
    // The camera stands 30 before the target, so 260 puts the box 290 away, within the reach of
    // 300, and 280 puts it 310 away, out of reach.
    float beyondTarget;  // how far past the orbit target, along the view, the box sits
    bool picked;
  } cases[] = {
      {"layer 10", 10, 0, true},  {"layer 14", 14, 0, true},       {"layer 12", 12, 0, true},
      {"layer 9", 9, 0, false},   {"layer 13", 13, 0, false},      {"layer 11 within 300", 11, 260, true},
      {"layer 11 past 300", 11, 280, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleWorld s;
    Ref<GameObject> target = GameObject::Create("Target");
    OrbitRig rig(s, target->transform());
    s.world.Step();  // the camera now stands 30 from the target, looking at it
    const Vector3 view = s.camera->transform()->forward();
    Ref<GameObject> box = GameObject::Create("Box");
    box->set_layer(c.layer);
    // The target is at the origin, so a multiple of the view direction lies on the line through
    // the middle of the screen, where the mouse is placed below.
    box->transform()->set_position(view * c.beyondTarget);
    box->AddComponent<BoxCollider>();
    // The flag, its saved value and the yaw are set to differ from what a pick leaves behind, so
    // both a pick and a miss show in the checks.
    rig.orbit->smoothPosition = false;
    rig.orbit->savedSmoothPosition = true;
    rig.orbit->yawDegrees = 40;
    InputState::SetMousePosition(Vector2(Screen::width() / 2.0f, Screen::height() / 2.0f));
    InputState::SetKey(KeyCode::LeftShift, true);
    InputState::SetMouseButton(0, true);
    s.world.Step();
    EXPECT_EQ(rig.orbit->orbitTarget == box->transform(), c.picked);
    EXPECT_EQ(rig.orbit->smoothPosition, c.picked);  // a pick restores the saved flag
    EXPECT_FLOAT_EQ(rig.orbit->yawDegrees, c.picked ? 0 : 40);
  }
}

TEST(DemoOrbitCamera, TheMiddleButtonPansAProxyThatCopiedTheTargetAndSavedSmoothing) {
  SampleWorld s;
  Ref<GameObject> target = GameObject::Create("Target");
  target->transform()->set_position(Vector3(5, 0, 0));
  OrbitRig rig(s, target->transform());
  rig.orbit->offsetMode = 1;
  rig.orbit->smoothPosition = true;
  s.world.Step();
  EXPECT_FALSE(rig.orbit->proxyTarget);  // the scene gave a target

  InputState::SetKey(KeyCode::LeftShift, true);
  InputState::SetMouseButton(2, true);
  InputState::SetAxis(DemoOrbitCamera::kMouseXAxis, 1);
  s.world.Step();
  ASSERT_TRUE(rig.orbit->proxyTarget);
  EXPECT_EQ(rig.orbit->proxyTarget->gameObject()->name(), DemoOrbitCamera::kProxyName);
  EXPECT_EQ(rig.orbit->orbitTarget, rig.orbit->proxyTarget);
  // The flag was saved while still on and only then turned off, so that the proxy is followed
  // without lag.
  EXPECT_TRUE(rig.orbit->savedSmoothPosition);
  EXPECT_FALSE(rig.orbit->smoothPosition);
  const Vector3 right = s.camera->transform()->right();
  // Measured after the first pan, because that step also moved the proxy to the target's place.
  const Vector3 after1 = rig.orbit->proxyTarget->position();

  // Already the target: only panned, the saved flag kept.
  s.world.Step();
  // Smoothing is off by now, so saving it a second time would have overwritten the true value.
  EXPECT_TRUE(rig.orbit->savedSmoothPosition);
  // The mouse axis still reads 1, which moves the proxy by one unit against the camera's right in
  // each step.
  ExpectNear(rig.orbit->proxyTarget->position() - after1, -right, 1e-3f);
  EXPECT_EQ(target->transform()->position(), Vector3(5, 0, 0));
}

TEST(DemoOrbitCamera, StartUpSetsTheFrameRateFromVSyncAndMakesAProxyWhenNoTargetIsGiven) {
  for (int vsync : {0, 1}) {
    SCOPED_TRACE(vsync);
    SampleWorld s;
    // Must come before the rig, whose activation of the camera runs the start-up that reads the
    // count; the frame rate is therefore checked before any step.
    QualitySettings::set_vSyncCount(vsync);
    OrbitRig rig(s);
    EXPECT_EQ(Application::targetFrameRate(), vsync > 0 ? 60 : -1);
    EXPECT_TRUE(Input::simulateMouseWithTouches());  // not a phone player
    s.world.Step();
    ASSERT_TRUE(rig.orbit->orbitTarget);
    EXPECT_EQ(rig.orbit->orbitTarget, rig.orbit->proxyTarget);
  }
}

TEST(DemoLightOrbit, TurnsSwingsOrSwaysByItsStyle) {
  struct Case {
    const char* name;
    int style;
    Vector3 angles;    // expected Euler angles after 1 s
    Vector3 position;  // expected position after 1 s
  } cases[] = {
      {"turn", 0, {0, 14, 0}, {1, 2, 3}},
      {"swing", 1, {0, 10 + 15 * std::sin(4.0f), 0}, {1, 2, 3}},
      {"sway, 15 and 10 past the start", 2, {0, 10, 0}, {1 + 15 * std::cos(4.0f * 0.95f), 2, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Four steps of 0.25 make up the one second the expected values are given for.
    SampleWorld s(0.25);
    Ref<GameObject> go = GameObject::Create("Light");
    go->transform()->set_position(Vector3(1, 2, 3));
    go->transform()->set_rotation(Quaternion::Euler(0, 10, 0));
    // The light gets its colour before the orbit is added, so that there is one to sample. The
    // half channel becomes 127.5, rounded up to 128.
    go->AddComponent<Light>()->set_color(Color(1, 0.5f, 0, 1));
    auto orbit = go->AddComponent<DemoLightOrbit>();
    orbit->rate = 4;
    orbit->moveStyle = c.style;
    s.world.Step(4);
    Vector3 e = go->transform()->eulerAngles();
    if (c.angles.y < 0) e.y -= 360;
    ExpectNear(e, c.angles, 1e-2f);
    ExpectNear(go->transform()->position(), c.position, 1e-3f);
    EXPECT_EQ(orbit->sampledColour, Color32(255, 128, 0, 255));
    // Steps are counted only in the swaying style; the other two leave the counter at 0.
    EXPECT_EQ(orbit->stepCount, c.style == 2 ? 4 : 0);
  }
}

}  // namespace
}  // namespace textsamples
