#pragma once
// Lets an animator play on a freshly shown object, then removes the animator and itself
// so the object keeps the pose the animation left.
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class DelayedAnimatorRemover : public engine::MonoBehaviour {
  ENGINE_OBJECT(DelayedAnimatorRemover, engine::MonoBehaviour)

 public:
  static constexpr const char* kRemoveRoutine = "RemoveAfterDelay";

  engine::Ref<engine::Animator> targetAnimator;
  float delay = 0.5f;

  void Start() override;
  engine::IEnumerator RemoveAfterDelay();

  static void Declare(engine::Declaration<DelayedAnimatorRemover>& d);
};

}  // namespace game
