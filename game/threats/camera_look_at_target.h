#pragma once
// Turns its object toward a target. The killer carries one that a catch switches on and
// the catch's end and the recovery switch off. Follow mode 0 looks at the target every
// frame; the one-turn mode 1 and the camera zoom come with the death sequence.
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class CameraLookAtTarget : public engine::MonoBehaviour {
  ENGINE_OBJECT(CameraLookAtTarget, engine::MonoBehaviour)

 public:
  int followMode = 0;
  int turnMode = 3;
  engine::Ref<engine::Transform> target;
  bool active = false;

  void Update() override;

  static void Declare(engine::Declaration<CameraLookAtTarget>& d);
};

}  // namespace game
