/*
 * Moves a body by its pointer in two stages: OnMouseOver starts the drag and Update carries it on
 * or ends it, with `dragging` as the link between them. The distance and offset taken at the grab
 * stay fixed until the next one. All draggers read one shared static camera.
 */
#include "game/player/camera_tools/object_dragger.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

namespace {

// The camera is static, so destroying a dragger does not clear it; this callback does.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { ObjectDragger::dragCamera = nullptr; }), true);

Vector3 MouseAt(float depth) {
  const Vector3 m = Input::mousePosition();
  return Vector3(m.x, m.y, depth);
}

}  // namespace

void ObjectDragger::Start() {
  body = GetComponent<engine::Rigidbody>();
  if (!dragCamera) dragCamera = engine::Camera::main();
}

void ObjectDragger::OnMouseOver() {
  if (!Input::GetKey(KeyCode::LeftAlt) || !Input::GetMouseButtonDown(kDragButton)) return;
  dragging = true;
  grabDistance = Vector3::Distance(dragCamera->transform()->position(), transform()->position());
  const Vector3 w = dragCamera->ScreenToWorldPoint(MouseAt(grabDistance));
  // Adding the offset back at the grab gives the body's own position, so the pick-up makes no
  // jump. A body at x 5 with the pointer's point at 4 keeps 1; the point moved to 6 asks for 7.
  grabOffset = body->position() - w;
  body->set_velocity(Vector3::zero());
  body->set_useGravity(false);
  body->set_constraints(engine::RigidbodyConstraints::FreezeRotation);
}

void ObjectDragger::Update() {
  if (!dragging) return;
  if (Input::GetMouseButton(kDragButton)) {
    body->MovePosition(grabOffset + dragCamera->ScreenToWorldPoint(MouseAt(grabDistance)));
  } else {
    body->set_useGravity(true);
    body->set_constraints(engine::RigidbodyConstraints::None);
    dragging = false;
  }
  // Still reached on the frame of the release, since `dragging` was tested before it was cleared.
  const bool alt = Input::GetKey(KeyCode::LeftAlt);
  const float turn = kTurnSpeed * engine::Time::deltaTime();
  const float h = Input::GetAxis(kHorizontalAxis);
  if (h != 0.0f && alt) transform()->Rotate(Vector3::up(), turn * h);
  const float v = Input::GetAxis(kVerticalAxis);
  if (v != 0.0f && alt) transform()->Rotate(Vector3::right(), turn * v);
}

void ObjectDragger::Declare(engine::Declaration<ObjectDragger>& d) {
  d.ReadOnly("dragging", &ObjectDragger::dragging)
      .ReadOnly("grabDistance", &ObjectDragger::grabDistance)
      .ReadOnly("grabOffset", &ObjectDragger::grabOffset);
}
ENGINE_REGISTER(ObjectDragger)

}  // namespace game
