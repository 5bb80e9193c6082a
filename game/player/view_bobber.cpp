/*
 * Moves the camera each frame from the walker's speed and ground contact, adding the offset of a
 * landing dip. Start stores the camera's rest position, whose height Update uses as the base, so
 * it must run before the first Update.
 */
#include "game/player/view_bobber.h"

#include "engine/core/transform.h"
#include "engine/data/declare.h"

namespace game {

void ViewBobber::Start() {
  headBob.Prepare(camera, strideLength);
  cameraRestPosition = camera->transform()->localPosition();
}

void ViewBobber::Update() {
  const float speed = walker->CurrentVelocity().magnitude();
  const bool moving = speed > 0.0f && walker->IsGrounded();
  headBob.PlaceCamera(camera->transform(), moving, speed * (walker->IsSprinting() ? sprintStrideFactor : 1.0f),
                      cameraRestPosition.y, landingDip.CurrentOffset());
  if (!previouslyGrounded && walker->IsGrounded()) StartCoroutine(landingDip.RunDip());
  // Stored last, so the landing test above compares this frame with the one before.
  previouslyGrounded = walker->IsGrounded();
}

void ViewBobber::Declare(engine::Declaration<ViewBobber>& d) {
  d.Field("camera", &ViewBobber::camera)
      .Field("walker", &ViewBobber::walker)
      .Field("strideLength", &ViewBobber::strideLength)
      .Field("sprintStrideFactor", &ViewBobber::sprintStrideFactor)
      .Field("headBob", &ViewBobber::headBob)
      .Field("landingDip", &ViewBobber::landingDip);
}
ENGINE_REGISTER(ViewBobber)

}  // namespace game
