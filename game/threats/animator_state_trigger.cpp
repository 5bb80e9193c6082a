/*
 * Two linked triggers each hold a copy of the other's open flag, and a toggle on either one plays
 * the movement and updates both sides. Start has to run before Toggle, because it finds the
 * animators and the partner's state.
 */
#include "game/threats/animator_state_trigger.h"

#include "engine/data/declare.h"

namespace game {

void AnimatorStateTrigger::Start() {
  animator = GetComponentInParent<engine::Animator>();
  // Normalized time 1 is the end of the state, so an open door appears without swinging.
  if (open) animator->Play(kOpenState, 0, 1.0f);
  engine::Ref<AnimatorStateTrigger> other = partner ? partner->GetComponent<AnimatorStateTrigger>() : nullptr;
  hasPartner = static_cast<bool>(other);
  if (hasPartner) {
    // Searched for afresh, since the partner's own Start may not have filled its animator yet.
    partnerAnimator = other->GetComponentInParent<engine::Animator>();
    partnerOpen = other->open;
  }
}

void AnimatorStateTrigger::Toggle() {
  stateTime = animator->GetCurrentAnimatorStateInfo(0).normalizedTime();
  if (stateTime < 1.0f) return;  // the last movement still plays
  const bool opening = !open;
  const char* state = opening ? kOpenState : kCloseState;
  animator->Play(state, 0, 0.0f);
  open = opening;
  if (!hasPartner) return;
  AnimatorStateTrigger& other = *partner->GetComponent<AnimatorStateTrigger>();
  other.partnerOpen = opening;
  // A partner already in the wanted state is not replayed.
  if (partnerOpen != opening) {
    partnerAnimator->Play(state, 0, 0.0f);
    partnerOpen = opening;
    other.open = opening;
  }
}

void AnimatorStateTrigger::Declare(engine::Declaration<AnimatorStateTrigger>& d) {
  using A = AnimatorStateTrigger;
  d.Field("animator", &A::animator)
      .Field("partnerAnimator", &A::partnerAnimator)
      .Field("open", &A::open)
      .Field("partnerOpen", &A::partnerOpen)
      .Field("partner", &A::partner)
      .ReadOnly("hasPartner", &A::hasPartner)
      .ReadOnly("stateTime", &A::stateTime)
      .Method(kUseMessage, &A::Toggle);
}
ENGINE_REGISTER(AnimatorStateTrigger)

}  // namespace game
