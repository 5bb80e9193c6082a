#pragma once
// Turns its object towards a target about the vertical axis only: it never tilts.
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SmoothLookAtTarget : public engine::MonoBehaviour {
  ENGINE_OBJECT(SmoothLookAtTarget, engine::MonoBehaviour)

 public:
  float turnRate = 5.0f;

  engine::Ref<engine::Transform> target;
  bool active = false;

  void SetTarget(const engine::Ref<engine::Transform>& t);
  void ClearTarget();
  void TurnStep();
  void Update() override { TurnStep(); }

  static void Declare(engine::Declaration<SmoothLookAtTarget>& d);
};

}  // namespace game
