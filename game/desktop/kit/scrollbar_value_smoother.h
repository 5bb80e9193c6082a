#pragma once
// Glides a scrollbar's value towards a target by a fixed share per frame and switches
// itself off once within `tolerance` of it.
#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/ui/scrollbar.h"

namespace game {

class ScrollbarValueSmoother : public engine::MonoBehaviour {
  ENGINE_OBJECT(ScrollbarValueSmoother, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Scrollbar> scrollbar;
  float rate = 0.01f;
  float tolerance = 0.01f;
  float target = 0.0f;
  float stopAt = 0.0f;
  bool increasing = false;

  void SetTarget(float value);
  void Stop();
  void Update() override;

  static void Declare(engine::Declaration<ScrollbarValueSmoother>& d);
};

}  // namespace game
