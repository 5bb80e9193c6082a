#pragma once
// Shakes its object about its rest local position for shakeDuration after each Shake; a
// Shake during a shake starts the full duration again. The last one awake is `instance`.
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class CameraShake : public engine::MonoBehaviour {
  ENGINE_OBJECT(CameraShake, engine::MonoBehaviour)

 public:
  float shakeDuration = 0.1f;
  float shakeAmount = 0.5f;

  engine::Vector3 restPosition;
  float remaining = 0.0f;

  static inline engine::Ref<CameraShake> instance;

  void Register();
  void Shake() { remaining = shakeDuration; }
  void ShakeStep();
  void Awake() override { Register(); }
  void Update() override { ShakeStep(); }

  static void Declare(engine::Declaration<CameraShake>& d);
};

}  // namespace game
