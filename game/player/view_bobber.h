#pragma once
// Bobs the physics walker's camera along a curve while the walker moves on the ground, and
// dips it on landing. It reads no input.
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "game/player/landing_dip.h"
#include "game/player/physics_walker.h"
#include "game/player/step_bob_curve.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ViewBobber : public engine::MonoBehaviour {
  ENGINE_OBJECT(ViewBobber, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<PhysicsWalker> walker;
  float strideLength = 0.0f;
  float sprintStrideFactor = 0.0f;
  StepBobCurve headBob;
  LandingDip landingDip;

  // Run-time state.
  bool previouslyGrounded = false;
  engine::Vector3 cameraRestPosition;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<ViewBobber>& d);
};

}  // namespace game
