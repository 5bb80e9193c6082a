#pragma once
// Moves an animator between named states forward and back, by the state it is in, and
// raises an event for each direction whatever the state was.
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/events.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AnimatorStateFlip : public engine::MonoBehaviour {
  ENGINE_OBJECT(AnimatorStateFlip, engine::MonoBehaviour)

 public:
  struct States {
    static constexpr const char* Rest = "Rest";
    static constexpr const char* Forward = "Forward";
    // The same texts as the featured banner's deselected and selected indicator states.
    static constexpr const char* SecondRest = "Deselected";
    static constexpr const char* AlternateRest = "Selected";
    static constexpr const char* AlternateForward = "AlternateForward";
    static constexpr const char* AlternateBack = "AlternateBack";
  };

  engine::Ref<engine::Animator> animator;
  engine::UnityEvent<> onActivate;
  engine::UnityEvent<> onForward;
  engine::UnityEvent<> onBack;

  void Start() override;
  void Activate();
  void Forward();
  void Back();

  static void Declare(engine::Declaration<AnimatorStateFlip>& d);

 private:
  bool InState(const char* state) const;
};

}  // namespace game
