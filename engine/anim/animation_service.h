#pragma once
// Advances every playing Animator and legacy Animation once per frame, after Update and
// the schedulers and before LateUpdate (or in each fixed step for those that animate
// physics). Components enter when enabled and leave when disabled.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class Animator;
class Animation;

class AnimationService final : public EngineService {
 public:
  // The current world's service; null without a world.
  static AnimationService* Current();

  void Add(Animator& a);
  void Remove(Animator& a);
  void Add(Animation& a);
  void Remove(Animation& a);

  void OnFixedStep() override;
  void OnAfterUpdate() override;

 private:
  [[gnu::noinline]] void Run(bool fixedStep);

  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
