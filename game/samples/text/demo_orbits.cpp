/*
 * Steers a camera around a target from mouse, keyboard and touch input, and moves a light in one
 * of three styles. On the camera, Update first lets ReadControls turn input into pitch, yaw,
 * distance and sometimes a new target, then builds a goal position from those values and places
 * and aims the rig. Panning does not shift the camera itself: an empty proxy object takes over as
 * the target and is moved instead. The light measures two of its styles from the pose stored in
 * Start, so Start has to run before Update.
 */
#include "game/samples/text/demo_orbits.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/io/application.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"

using namespace engine;

namespace game {

namespace {

// A dead zone: input no larger than 0.01 either way is dropped, so small axis noise does not creep
// into the angles or the distance.
bool Beyond(float v) { return v > 0.01f || v < -0.01f; }

}  // namespace

void DemoOrbitCamera::Awake() {
  Application::set_targetFrameRate(QualitySettings::vSyncCount() > 0 ? 60 : -1);
  const RuntimePlatform p = Application::platform();
  // With the simulation off, a finger does not also arrive as a mouse button, so a one-finger drag
  // turns the view without running the mouse pick in ReadControls.
  if (p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::Android) Input::set_simulateMouseWithTouches(false);
  rigTransform = transform();
  // Gives the first pick of a new target a value to restore even if no pan has saved one yet.
  savedSmoothPosition = smoothPosition;
}

void DemoOrbitCamera::Start() {
  // A target set beforehand wins. Otherwise the proxy is the target from the start, and a later
  // pan finds it already in charge and leaves the smoothing as it is.
  if (orbitTarget) return;
  MakeProxy();
  orbitTarget = proxyTarget;
}

void DemoOrbitCamera::MakeProxy() { proxyTarget = GameObject::Create(kProxyName)->transform(); }

void DemoOrbitCamera::AddPitch(float degrees) {
  // The input is subtracted, so a positive drag lowers the pitch: from 30, a drag of 1.5 at 2
  // degrees per unit gives 27. The clamp holds the result between pitchMin and pitchMax.
  pitchDegrees = Mathf::Clamp(pitchDegrees - degrees, pitchMin, pitchMax);
}

void DemoOrbitCamera::AddYaw(float degrees) {
  yawDegrees += degrees;
  // One correction is enough for steps of up to a full turn: 350 + 20 becomes 10, and 5 - 10
  // becomes 355.
  if (yawDegrees > 360.0f) yawDegrees -= 360.0f;
  if (yawDegrees < 0.0f) yawDegrees += 360.0f;
}

void DemoOrbitCamera::ReadControls() {
  // Cleared each frame, so panStep is zero unless the middle button pans in this one.
  panStep = Vector3::zero();
  zoomInput = Input::GetAxis(kScrollAxis);
  const int touches = Input::touchCount();

  if (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) || touches > 0) {
    // Shift or a touch makes the wheel ten times stronger: a scroll of 0.1 then moves the camera 5
    // units instead of 0.5.
    zoomInput *= 10.0f;
    if (Input::GetKeyDown(KeyCode::I)) offsetMode = 1;
    if (Input::GetKeyDown(KeyCode::F)) offsetMode = 0;
    if (Input::GetKeyDown(KeyCode::S)) smoothPosition = !smoothPosition;

    if (Input::GetMouseButton(1)) {
      pointerDeltaY = Input::GetAxis(kMouseYAxis);
      pointerDeltaX = Input::GetAxis(kMouseXAxis);
      if (Beyond(pointerDeltaY)) AddPitch(pointerDeltaY * dragDegrees);
      if (Beyond(pointerDeltaX)) AddYaw(pointerDeltaX * dragDegrees);
    }

    if (touches == 1 && Input::GetTouch(0).phase() == TouchPhase::Moved) {
      const Vector2 d = Input::GetTouch(0).deltaPosition();
      // Touch movement has its own factor in place of dragDegrees: a step of 50 turns the view by
      // 5 degrees.
      if (Beyond(d.y)) AddPitch(d.y * 0.1f);
      if (Beyond(d.x)) AddYaw(d.x * 0.1f);
    }

    if (Input::GetMouseButton(0)) {
      const Ray ray = Camera::main()->ScreenPointToRay(Input::mousePosition());
      RaycastHit hit;
      // This runs on every frame the button is held, and a ray that hits nothing within the mask
      // and distance keeps the current target.
      if (Physics::Raycast(ray, hit, kPickDistance, kPickMask)) {
        if (hit.transform() != orbitTarget) {
          orbitTarget = hit.transform();
          // Undoes the switch to unsmoothed following that a pan made, and so applies just when
          // the target really changes. The yaw reset below also happens when the same target is
          // hit again.
          smoothPosition = savedSmoothPosition;
        }
        yawDegrees = 0.0f;
      }
    }

    if (Input::GetMouseButton(2)) {
      // A proxy made here takes the current target's pose, so the view does not jump.
      const bool takeOver = !proxyTarget || proxyTarget != orbitTarget;
      if (!proxyTarget) MakeProxy();
      if (takeOver) {
        proxyTarget->set_position(orbitTarget->position());
        proxyTarget->set_rotation(orbitTarget->rotation());
        orbitTarget = proxyTarget;
        // Save before switching off, or the pick would restore the wrong value. Without smoothing
        // the camera keeps up with the pan directly.
        savedSmoothPosition = smoothPosition;
        smoothPosition = false;
      }
      pointerDeltaY = Input::GetAxis(kMouseYAxis);
      pointerDeltaX = Input::GetAxis(kMouseXAxis);
      // Pointer movement is read in the camera's own right and up directions. The proxy moves the
      // opposite way, so the scene seems to follow the pointer.
      panStep = rigTransform->TransformDirection(Vector3(pointerDeltaX, pointerDeltaY, 0));
      proxyTarget->Translate(-panStep, Space::World);
    }
  }

  if (touches == 2) {
    const Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
    const Vector2 before0 = t0.position() - t0.deltaPosition();
    const Vector2 before1 = t1.position() - t1.deltaPosition();
    // Positive when the fingers close in, which moves the camera away: a gap shrinking from 200 to
    // 180 gives 20, and a distance of 30 becomes 35.
    const float d = (before0 - before1).magnitude() - (t0.position() - t1.position()).magnitude();
    if (Beyond(d)) orbitDistance = Mathf::Clamp(orbitDistance + d * 0.25f, orbitDistanceMin, orbitDistanceMax);
  }

  if (Beyond(zoomInput))
    orbitDistance = Mathf::Clamp(orbitDistance - zoomInput * 5.0f, orbitDistanceMin, orbitDistanceMax);
}

void DemoOrbitCamera::Update() {
  ReadControls();
  if (!orbitTarget) return;
  // Starts behind the target along z and turns that offset by the angles. At distance 30, pitch 30
  // and yaw 0, the camera sits 15 units up and about 26 back.
  const Quaternion r = Quaternion::Euler(pitchDegrees, yawDegrees, 0);
  const Vector3 offset = r * Vector3(0, 0, -orbitDistance);
  // Mode 1 keeps the offset in world axes, while mode 0 turns it with the target. Any other value
  // leaves goalPosition as it was.
  if (offsetMode == 1) goalPosition = orbitTarget->position() + offset;
  else if (offsetMode == 0) goalPosition = orbitTarget->position() + orbitTarget->TransformDirection(offset);

  // The smoothing time is counted in fixed steps: 25 steps of 0.02 s make 0.5 s. positionVelocity
  // carries the motion from frame to frame and must not be reset in between.
  const Vector3 next = smoothPosition ? Vector3::SmoothDamp(rigTransform->position(), goalPosition, positionVelocity,
                                                            positionLagSteps * Time::fixedDeltaTime(),
                                                            Time::deltaTime(), Mathf::Infinity)
                                      : goalPosition;
  rigTransform->set_position(next);

  if (smoothAim) {
    // Aims from the position just set, so the move has to come first. The blend covers a share of
    // the remaining angle: a frame of 0.02 s at rate 5 covers a tenth.
    const Quaternion aim = Quaternion::LookRotation(orbitTarget->position() - rigTransform->position());
    rigTransform->set_rotation(Quaternion::Lerp(rigTransform->rotation(), aim, Time::deltaTime() * aimRate));
  } else {
    rigTransform->LookAt(orbitTarget);
  }
}

// The field names are strings of their own, so renaming a member does not rename its field.
// Running state is listed beside the settings.
void DemoOrbitCamera::Declare(Declaration<DemoOrbitCamera>& d) {
  d.Field("rigTransform", &DemoOrbitCamera::rigTransform)
      .Field("proxyTarget", &DemoOrbitCamera::proxyTarget)
      .Field("orbitTarget", &DemoOrbitCamera::orbitTarget)
      .Field("orbitDistance", &DemoOrbitCamera::orbitDistance)
      .Field("orbitDistanceMax", &DemoOrbitCamera::orbitDistanceMax)
      .Field("orbitDistanceMin", &DemoOrbitCamera::orbitDistanceMin)
      .Field("pitchDegrees", &DemoOrbitCamera::pitchDegrees)
      .Field("pitchMax", &DemoOrbitCamera::pitchMax)
      .Field("pitchMin", &DemoOrbitCamera::pitchMin)
      .Field("yawDegrees", &DemoOrbitCamera::yawDegrees)
      .Field("offsetMode", &DemoOrbitCamera::offsetMode)
      .Field("smoothPosition", &DemoOrbitCamera::smoothPosition)
      .Field("smoothAim", &DemoOrbitCamera::smoothAim)
      .Field("savedSmoothPosition", &DemoOrbitCamera::savedSmoothPosition)
      .Field("positionLagSteps", &DemoOrbitCamera::positionLagSteps)
      .Field("aimRate", &DemoOrbitCamera::aimRate)
      .Field("dragDegrees", &DemoOrbitCamera::dragDegrees)
      .Field("positionVelocity", &DemoOrbitCamera::positionVelocity)
      .Field("goalPosition", &DemoOrbitCamera::goalPosition)
      .Field("pointerDeltaX", &DemoOrbitCamera::pointerDeltaX)
      .Field("pointerDeltaY", &DemoOrbitCamera::pointerDeltaY)
      .Field("panStep", &DemoOrbitCamera::panStep)
      .Field("zoomInput", &DemoOrbitCamera::zoomInput);
}

ENGINE_REGISTER(DemoOrbitCamera)

void DemoLightOrbit::Start() {
  ownTransform = transform();
  const Vector3 e = ownTransform->rotation().eulerAngles();
  // Wraps the angles into one turn, so -90 is stored as 270.
  homeAngles = Vector3(Mathf::Repeat(e.x, 360.0f), Mathf::Repeat(e.y, 360.0f), Mathf::Repeat(e.z, 360.0f));
  homePosition = ownTransform->position();
  const Ref<Light> light = GetComponent<Light>();
  // An object without a Light gets opaque black.
  sampledColour = light ? Color32(light->color()) : Color32(Color(0, 0, 0, 1));
}

void DemoLightOrbit::Update() {
  const float dt = Time::deltaTime();
  if (moveStyle == 0) {
    // Here rate is in degrees per second: at 5, a full turn takes 72 seconds.
    ownTransform->Rotate(0, dt * rate, 0);
  } else if (moveStyle == 1) {
    // Here phase is in radians, so a rate of 5 gives a swing about every 1.26 seconds. The yaw is
    // rebuilt from homeAngles, not added to the last one, so it stays within swingDegrees of home
    // and does not drift.
    phase += dt * rate;
    ownTransform->set_rotation(Quaternion::Euler(
        homeAngles.x, std::sin(phase) * static_cast<float>(swingDegrees) + homeAngles.y, homeAngles.z));
  } else {
    // The sway's amplitude is its own 15, not swingDegrees, around a centre 10 along z.
    phase += dt * rate;
    // Also set from the stored home position. The first step, with phase near 0, puts the light
    // about 15 units along x from home.
    ownTransform->set_position(
        Vector3(homePosition.x + 15.0f * std::cos(phase * 0.95f), homePosition.y, homePosition.z + 10.0f));
    placedPosition = ownTransform->position();
    ++stepCount;
  }
}

void DemoLightOrbit::Declare(Declaration<DemoLightOrbit>& d) {
  d.Field("rate", &DemoLightOrbit::rate)
      .Field("swingDegrees", &DemoLightOrbit::swingDegrees)
      .Field("ownTransform", &DemoLightOrbit::ownTransform)
      .Field("phase", &DemoLightOrbit::phase)
      .Field("placedPosition", &DemoLightOrbit::placedPosition)
      .Field("homeAngles", &DemoLightOrbit::homeAngles)
      .Field("homePosition", &DemoLightOrbit::homePosition)
      .Field("sampledColour", &DemoLightOrbit::sampledColour)
      .Field("stepCount", &DemoLightOrbit::stepCount)
      .Field("moveStyle", &DemoLightOrbit::moveStyle);
}

ENGINE_REGISTER(DemoLightOrbit)

}  // namespace game
