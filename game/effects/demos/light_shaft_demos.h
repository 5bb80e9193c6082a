#pragma once
// Small components of the light-beam sample scenes: a key that hides the beam layer from
// a camera, an object that shows whether an unoccluded beam lights it, a start-up warning
// for devices without 3D noise, and a constant spinner.
#include "engine/core/behaviour.h"
#include "engine/input/key_code.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_messages.h"
#include "engine/render/material.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LightShaftLayerToggleDemo : public engine::MonoBehaviour {
  ENGINE_OBJECT(LightShaftLayerToggleDemo, engine::MonoBehaviour)

 public:
  engine::KeyCode ToggleKey = engine::KeyCode::Space;

  void Update() override;
  static void Declare(engine::Declaration<LightShaftLayerToggleDemo>& d);
};

// Green while it touches a beam's trigger volume and the beam's occluder does not hide
// it; red otherwise.
class LightShaftInsideTestDemo : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(LightShaftInsideTestDemo, engine::MonoBehaviour)

 public:
  static constexpr const char* kColourProperty = "_Color";

  bool IsLit = false;

  engine::Ref<engine::Material> ShownMaterial() const { return material_; }
  // The trigger report, for a beam volume `other`.
  void TouchBeam(engine::Collider& other);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override { TouchBeam(other); }
  void OnTriggerStay(engine::Collider& other) override { TouchBeam(other); }
  void OnTriggerExit(engine::Collider&) override { IsLit = false; }

  static void Declare(engine::Declaration<LightShaftInsideTestDemo>& d);

 private:
  engine::Ref<engine::Material> material_;
  engine::Ref<engine::Collider> collider_;
};

class LightShaftShaderLevelCheckDemo : public engine::MonoBehaviour {
  ENGINE_OBJECT(LightShaftShaderLevelCheckDemo, engine::MonoBehaviour)

 public:
  void Start() override;
};

class ConstantSpin : public engine::MonoBehaviour {
  ENGINE_OBJECT(ConstantSpin, engine::MonoBehaviour)

 public:
  // Degrees per second about each axis.
  engine::Vector3 Speed;

  void Update() override;
  static void Declare(engine::Declaration<ConstantSpin>& d);
};

// Carries its object back and forth along Offset from where it started, one way per
// Period seconds; through its kinematic body when it has one, so triggers see it move.
class PingPongMover : public engine::MonoBehaviour {
  ENGINE_OBJECT(PingPongMover, engine::MonoBehaviour)

 public:
  engine::Vector3 Offset{4, 0, 0};
  float Period = 4.0f;

  void Start() override;
  void FixedUpdate() override;
  static void Declare(engine::Declaration<PingPongMover>& d);

 private:
  engine::Vector3 start_;
  float time_ = 0.0f;
};

}  // namespace game
