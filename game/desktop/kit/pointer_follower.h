#pragma once
// A tooltip graphic kept at the mouse position that fades in or out on request in
// unscaled time; once faded out it switches its object off.
#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"

namespace game {

class PointerFollower : public engine::MonoBehaviour {
  ENGINE_OBJECT(PointerFollower, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Graphic> graphic;
  float fadeSpeed = 0.0f;
  float visibleAlpha = 0.0f;
  bool fadeIn = false;
  bool fadeOut = false;
  engine::Color32 visibleColor{1, 1, 1, 1};
  engine::Color32 hiddenColor{1, 1, 1, 1};

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<PointerFollower>& d);
};

}  // namespace game
