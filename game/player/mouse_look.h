#pragma once
// Two mouse looks that turn a body about its up axis and pitch a camera. MouseLook always
// looks. CursorLockMouseLook is the simple control set's: it smooths the input, applies
// each sensitivity twice, and looks only with simple controls, while the capture handler
// does not hold the player and while its blocker (the settings singleton) is not paused.
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class QualitySettingsApplier;

// Lock and hide the cursor, turn the body about its local up axis by `yaw` and set the
// camera's local pitch.
void ApplyLook(engine::Transform& body, engine::Transform& camera, float yaw, float pitch);

class MouseLook : public engine::MonoBehaviour {
  ENGINE_OBJECT(MouseLook, engine::MonoBehaviour)

 public:
  float verticalSensitivity = 2.0f;
  float horizontalSensitivity = 2.0f;
  engine::Ref<engine::Transform> bodyTransform;
  engine::Ref<engine::Transform> cameraTransform;

  float pitch = 0.0f;

  // Runs in both Update and LateUpdate, as the look always has.
  void LookStep();
  void Update() override { LookStep(); }
  void LateUpdate() override { LookStep(); }

  static void Declare(engine::Declaration<MouseLook>& d);
};

class CursorLockMouseLook : public engine::MonoBehaviour {
  ENGINE_OBJECT(CursorLockMouseLook, engine::MonoBehaviour)

 public:
  engine::Ref<QualitySettingsApplier> lookBlocker;  // its `paused` flag stops the look
  float verticalSensitivity = 2.0f;
  float horizontalSensitivity = 2.0f;
  engine::Ref<engine::Transform> bodyTransform;
  engine::Ref<engine::Transform> cameraTransform;
  float smoothing = 10.0f;

  float pitch = 0.0f;
  engine::Vector2 smoothed;

  void GatedUpdate();
  void LookStep();
  void Update() override { GatedUpdate(); }

  static void Declare(engine::Declaration<CursorLockMouseLook>& d);
};

}  // namespace game
