/*
 * Forward and Back read the current state of the animator's layer 0, play the state that follows
 * from it, if there is one, and then raise their event; Activate only raises its own.
 */
#include "game/apps/messenger/animator_state_flip.h"

#include "engine/data/declare.h"

namespace game {

void AnimatorStateFlip::Declare(engine::Declaration<AnimatorStateFlip>& d) {
  d.Field("animator", &AnimatorStateFlip::animator)
      .Field("onActivate", &AnimatorStateFlip::onActivate)
      .Field("onForward", &AnimatorStateFlip::onForward)
      .Field("onBack", &AnimatorStateFlip::onBack)
      .Method("Activate", &AnimatorStateFlip::Activate)
      .Method("Forward", &AnimatorStateFlip::Forward)
      .Method("Back", &AnimatorStateFlip::Back);
}

ENGINE_REGISTER(AnimatorStateFlip)

void AnimatorStateFlip::Start() {
  if (!animator) set_enabled(false);
}

bool AnimatorStateFlip::InState(const char* state) const {
  return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

void AnimatorStateFlip::Activate() { onActivate.Invoke(); }

void AnimatorStateFlip::Forward() {
  // Two resting states share one forward state, so the way back can end elsewhere: from
  // "Deselected", Forward plays "Forward", and Back then plays "Rest".
  if (InState(States::Rest) || InState(States::SecondRest))
    animator->Play(States::Forward);
  else if (InState(States::AlternateRest))
    animator->Play(States::AlternateForward);
  onForward.Invoke();
}

void AnimatorStateFlip::Back() {
  if (InState(States::Forward))
    animator->Play(States::Rest);
  else if (InState(States::AlternateForward))
    animator->Play(States::AlternateBack);
  onBack.Invoke();
}

}  // namespace game
