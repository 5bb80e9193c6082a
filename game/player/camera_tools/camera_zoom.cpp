/*
 * Keeps the zoom in the camera itself: Update nudges the live field of view while the button is
 * held and otherwise writes back the value read once in Start.
 */
#include "game/player/camera_tools/camera_zoom.h"

#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"

namespace game {

void CameraZoom::Start() { restFieldOfView = camera->fieldOfView(); }

void CameraZoom::Update() {
  if (!engine::Input::GetMouseButton(kZoomButton)) {
    // Written on every frame without the button, so a field of view set elsewhere does not last.
    camera->set_fieldOfView(restFieldOfView);
    return;
  }
  const float step = engine::Time::deltaTime() * zoomSpeed * engine::Input::GetAxis(kMouseYAxis);
  // The clamp applies even to a zero step: with the default limits of 1 to 10, a rest view of 60
  // drops to 10 on the first held frame.
  camera->set_fieldOfView(engine::Mathf::Clamp(camera->fieldOfView() + step, minFieldOfView, maxFieldOfView));
  if (step > 0.0f && widenClip)
    audioSource->PlayOneShot(widenClip);
  else if (step < 0.0f && narrowClip)
    audioSource->PlayOneShot(narrowClip);
}

void CameraZoom::Declare(engine::Declaration<CameraZoom>& d) {
  d.Field("camera", &CameraZoom::camera)
      .Field("zoomSpeed", &CameraZoom::zoomSpeed)
      .Field("minFieldOfView", &CameraZoom::minFieldOfView)
      .Field("maxFieldOfView", &CameraZoom::maxFieldOfView)
      .Field("widenClip", &CameraZoom::widenClip)
      .Field("narrowClip", &CameraZoom::narrowClip)
      .Field("audioSource", &CameraZoom::audioSource)
      .ReadOnly("restFieldOfView", &CameraZoom::restFieldOfView);
}
ENGINE_REGISTER(CameraZoom)

}  // namespace game
