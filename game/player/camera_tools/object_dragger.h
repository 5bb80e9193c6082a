#pragma once
// Drags its rigid body with the mouse: left Alt and a right-button press over the object
// pick it up (gravity off, rotation frozen); the body follows the mouse at the grab
// distance while the button is held; the release drops it. While dragging, left Alt with
// the movement axes turns it about its own y and x axes.
//
// The drag camera is one for all draggers: the scene's main camera, taken by the first
// dragger that starts while none is set.
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_messages.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ObjectDragger : public engine::MonoBehaviour, public engine::PointerMessages {
  ENGINE_OBJECT(ObjectDragger, engine::MonoBehaviour)

 public:
  static constexpr const char* kHorizontalAxis = "Horizontal";
  static constexpr const char* kVerticalAxis = "Vertical";
  static constexpr int kDragButton = 1;
  static constexpr float kTurnSpeed = 100.0f;

  engine::Ref<engine::Rigidbody> body;
  float grabDistance = 0.0f;
  bool dragging = false;
  engine::Vector3 grabOffset;
  static inline engine::Ref<engine::Camera> dragCamera;

  void Start() override;
  void OnMouseOver() override;
  void Update() override;

  static void Declare(engine::Declaration<ObjectDragger>& d);
};

}  // namespace game
