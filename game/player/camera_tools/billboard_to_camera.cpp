/*
 * Turns the object toward a camera, once in Start or on each Update depending on faceOnce.
 */
#include "game/player/camera_tools/billboard_to_camera.h"

#include "engine/core/transform.h"
#include "engine/data/declare.h"

namespace game {

void BillboardToCamera::Start() {
  // The main camera is looked up only here, so a later change of main camera is not followed.
  if (!camera) camera = engine::Camera::main();
  if (faceOnce) FaceNow();
}

void BillboardToCamera::Update() {
  if (!faceOnce) FaceNow();
}

void BillboardToCamera::FaceNow() { transform()->LookAt(camera->transform()); }

void BillboardToCamera::Declare(engine::Declaration<BillboardToCamera>& d) {
  d.Field("camera", &BillboardToCamera::camera)
      .Field("faceOnce", &BillboardToCamera::faceOnce)
      .Method("FaceNow", &BillboardToCamera::FaceNow);
}
ENGINE_REGISTER(BillboardToCamera)

}  // namespace game
