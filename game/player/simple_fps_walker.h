#pragma once
// A walker with its own look: axes move the body along its facing, the mouse turns the
// body and pitches the camera. The vertical speed is rebuilt every update, so an airborne
// body sinks at gravity × delta time units a second rather than accelerating.
#include "engine/core/behaviour.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SimpleFpsWalker : public engine::MonoBehaviour {
  ENGINE_OBJECT(SimpleFpsWalker, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Camera> playerCamera;
  float walkSpeed = 1.15f;
  float runSpeed = 4.0f;
  float lookSpeed = 2.0f;
  float lookLimit = 60.0f;
  float gravity = 150.0f;
  bool canMove = true;

  engine::Ref<engine::CharacterController> controller;
  engine::Vector3 moveDirection;
  float pitch = 0.0f;

  void Setup();
  void UpdateWalk();
  void Start() override { Setup(); }
  void Update() override { UpdateWalk(); }

  static void Declare(engine::Declaration<SimpleFpsWalker>& d);
};

}  // namespace game
