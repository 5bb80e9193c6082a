#pragma once
// Grows its object from nothing to `targetScale` while its graphic's colour fades, then
// removes it; the last one in its container hides the container (a click ripple).
#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"

namespace game {

class PopScaleAndDestroy : public engine::MonoBehaviour {
  ENGINE_OBJECT(PopScaleAndDestroy, engine::MonoBehaviour)

 public:
  bool useUnscaledTime = false;
  float speed = 0.0f;
  float targetScale = 0.0f;
  engine::Color startColor;
  engine::Color endColor;
  engine::Ref<engine::Graphic> graphic;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<PopScaleAndDestroy>& d);
};

}  // namespace game
