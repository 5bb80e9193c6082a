#pragma once
// Tilts its object (a held view model) a little towards the raw mouse movement.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LookSway : public engine::MonoBehaviour {
  ENGINE_OBJECT(LookSway, engine::MonoBehaviour)

 public:
  float swaySmoothing = 0.0f;
  float swayAmount = 0.0f;

  void Update() override;

  static void Declare(engine::Declaration<LookSway>& d);
};

}  // namespace game
