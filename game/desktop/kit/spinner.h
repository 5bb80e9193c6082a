#pragma once
// Turns a rect about its z axis at `speed` degrees per second of game time.
#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/ui/rect_transform.h"

namespace game {

class Spinner : public engine::MonoBehaviour {
  ENGINE_OBJECT(Spinner, engine::MonoBehaviour)

 public:
  engine::Ref<engine::RectTransform> target;
  float speed = 15.0f;
  float angle = 0.0f;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<Spinner>& d);
};

}  // namespace game
