/*
 * Keeps a list of enabled Animators and a list of legacy Animations and ticks both from two frame
 * hooks. The fixed-step hook advances the components that animate with physics and the
 * after-update hook the others, so each mode belongs to one pass. Adding skips duplicates, and
 * handles that have gone null are dropped on removal and after each run.
 */
#include "engine/anim/animation_service.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// The comma expression discards the call's result and yields true, so initialising this constant
// is what registers the factory.
[[maybe_unused]] const bool kFactory = (World::AddServiceFactory([](World&) -> std::unique_ptr<EngineService> {
                                          return std::make_unique<AnimationService>();
                                        }),
                                        true);

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  for (auto& r : list)
    if (r.get() == &item) return;
  list.emplace_back(&item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}

}  // namespace

AnimationService* AnimationService::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<AnimationService>() : nullptr;
}

void AnimationService::Add(Animator& a) { AddOnce(animators_, a); }
void AnimationService::Remove(Animator& a) { RemoveItem(animators_, a); }
void AnimationService::Add(Animation& a) { AddOnce(animations_, a); }
void AnimationService::Remove(Animation& a) { RemoveItem(animations_, a); }

// The check stays out of Run (never inlined) so an idle frame does not pay for its setup.
void AnimationService::OnFixedStep() {
  if (!animators_.empty() || !animations_.empty()) Run(true);
}
void AnimationService::OnAfterUpdate() {
  if (!animators_.empty() || !animations_.empty()) Run(false);
}

void AnimationService::Run(bool fixedStep) {
  const TimeState& t = TimeState::Get();
  // Copies: an event or a state change may enable, disable or destroy components.
  const std::vector<Ref<Animator>> animators = animators_;
  for (auto& r : animators) {
    Animator* a = r.get();
    // Checked at its turn, because a component updated earlier in this pass may have destroyed
    // this one.
    if (!a) continue;
    const AnimatorUpdateMode mode = a->updateMode();
    if ((mode == AnimatorUpdateMode::AnimatePhysics) != fixedStep) continue;
    const double dt = fixedStep ? t.fixedDeltaTime
                      : mode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime
                                                                 : t.deltaTime;
    // An Animator disabled earlier in the pass is still in the copy; its own Update returns early
    // in that case.
    World::Guard(a, [&] { a->Update(static_cast<float>(dt)); });
  }
  const std::vector<Ref<Animation>> animations = animations_;
  for (auto& r : animations) {
    Animation* a = r.get();
    if (!a || a->animatePhysics() != fixedStep) continue;
    const double dt = fixedStep ? t.fixedDeltaTime : t.deltaTime;
    World::Guard(a, [&] { a->Advance(static_cast<float>(dt)); });
  }
  // Purges the member lists, not the copies, so components destroyed during the loops go too.
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
  std::erase_if(animations_, [](const Ref<Animation>& r) { return !r; });
}

}  // namespace engine
