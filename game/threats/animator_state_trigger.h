#pragma once
// An animator that alternates between its open and closed states on each use message (a
// door), optionally with a partner that opens and closes with it. A request while the
// last movement still plays is dropped.
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AnimatorStateTrigger : public engine::MonoBehaviour {
  ENGINE_OBJECT(AnimatorStateTrigger, engine::MonoBehaviour)

 public:
  static constexpr const char* kUseMessage = "Toggle";
  static constexpr const char* kOpenState = "Open";
  static constexpr const char* kCloseState = "Close";

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Animator> partnerAnimator;
  bool open = false;
  bool partnerOpen = false;
  engine::Ref<engine::GameObject> partner;
  bool hasPartner = false;
  float stateTime = 0.0f;

  void Start() override;
  void Toggle();

  static void Declare(engine::Declaration<AnimatorStateTrigger>& d);
};

}  // namespace game
