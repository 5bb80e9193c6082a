/*
 * Tests two small components that act on an animator: one switches between named states on request
 * and raises events, the other deletes an animator and then itself after a delay. Each test builds
 * its own world and objects in code, steps once so that the components start, and then steps on to
 * let state changes or the delay take effect. References turn false once their object is
 * destroyed, which is how removal is observed.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/apps/messenger/animator_state_flip.h"
#include "game/apps/messenger/delayed_animator_remover.h"
#include "game/desktop/shell/animator_state_toggles.h"

namespace {

using namespace engine;
using namespace game;
using S = AnimatorStateFlip::States;

// Registers every state the flip names, plus "Other", which it does not know and must leave alone.
Ref<Animator> AddAnimator(GameObject& go) {
  Ref<AnimatorController> c = AnimatorController::Create();
  for (const char* s : {"Other", S::Rest, S::Forward, S::SecondRest, S::AlternateRest, S::AlternateForward,
                        S::AlternateBack})
    c->AddState(s, 0.25f);
  Ref<Animator> a = go.AddComponent<Animator>();
  a->set_runtimeAnimatorController(c);
  return a;
}

struct Flip {
  Ref<AnimatorStateFlip> flip;
  Ref<Animator> animator;
  int activated = 0, forwards = 0, backs = 0;
};

// The listeners keep a raw pointer to the counters, so the struct lives on the heap, where its
// address stays the same when the owner is returned. The caller must keep it alive for as long as
// the events can fire.
std::unique_ptr<Flip> MakeFlip() {
  auto f = std::make_unique<Flip>();
  Ref<GameObject> go = GameObject::Create("Flip");
  f->animator = AddAnimator(*go);
  f->flip = go->AddComponent<AnimatorStateFlip>();
  f->flip->animator = f->animator;
  Flip* p = f.get();
  f->flip->onActivate.AddListener(std::function<void()>([p] { ++p->activated; }));
  f->flip->onForward.AddListener(std::function<void()>([p] { ++p->forwards; }));
  f->flip->onBack.AddListener(std::function<void()>([p] { ++p->backs; }));
  return f;
}

// The step lets the played state become current before the flip is asked to decide by it.
void Enter(World& w, const Ref<Animator>& a, const char* state) {
  a->Play(state);
  w.Step();
}

TEST(AnimatorStateFlip, ForwardAndBackMoveByTheCurrentStateAndAlwaysRaiseTheirEvent) {
  struct Case {
    const char* from;
    bool forward;
    const char* to;
  };
  // Includes moves with no target, such as forward from Forward, where the state stays but the
  // event still fires once. Going back from AlternateForward leads to AlternateBack, not to
  // AlternateRest. A new world for each case starts the counters at zero.
  for (const Case& c : {Case{S::Rest, true, S::Forward}, Case{S::SecondRest, true, S::Forward},
                        Case{S::AlternateRest, true, S::AlternateForward}, Case{S::Forward, true, S::Forward},
                        Case{"Other", true, "Other"}, Case{S::Forward, false, S::Rest},
                        Case{S::AlternateForward, false, S::AlternateBack}, Case{S::Rest, false, S::Rest},
                        Case{"Other", false, "Other"}}) {
    SCOPED_TRACE(std::string(c.from) + (c.forward ? " forward" : " back"));
    World w;
    auto f = MakeFlip();
    w.Step();
    Enter(w, f->animator, c.from);
    if (c.forward)
      f->flip->Forward();
    else
      f->flip->Back();
    w.Step();
    EXPECT_TRUE(InAnimatorState(*f->animator, c.to));
    EXPECT_EQ(f->forwards, c.forward ? 1 : 0);
    EXPECT_EQ(f->backs, c.forward ? 0 : 1);
  }
}

TEST(AnimatorStateFlip, ActivateRaisesItsEventAndNoAnimatorDisablesAtStart) {
  World w;
  auto f = MakeFlip();
  w.Step();
  f->flip->Activate();
  EXPECT_EQ(f->activated, 1);
  EXPECT_TRUE(f->flip->enabled());

  Ref<AnimatorStateFlip> bare = GameObject::Create("Bare")->AddComponent<AnimatorStateFlip>();
  w.Step();
  EXPECT_FALSE(bare->enabled());
}

TEST(DelayedAnimatorRemover, RemovesTheAnimatorAndItselfAfterTheDelay) {
  struct Case {
    const char* name;
    float delay;
    int framesStillThere;  // frames after the start frame with both still present
  };
  for (const Case& c : {Case{"no delay", 0.0f, 0}, Case{"default half second", 0.5f, 4}}) {
    SCOPED_TRACE(c.name);
    // Steps of 0.1 seconds make the delay countable in frames: with 0.5 seconds, both are still
    // there four frames after the start frame, at 0.4, and gone after the fifth. With no delay
    // they go in the first frame after the start.
    World w(WorldOptions{0.1, 0});
    Ref<GameObject> go = GameObject::Create("Bubble");
    Ref<Animator> own = AddAnimator(*go);
    Ref<DelayedAnimatorRemover> remover = go->AddComponent<DelayedAnimatorRemover>();
    remover->delay = c.delay;
    w.Step();  // start
    EXPECT_EQ(remover->targetAnimator, own);  // taken from its own object
    for (int i = 0; i < c.framesStillThere; ++i) {
      w.Step();
      ASSERT_TRUE(own && remover) << "gone after " << i + 1 << " frames";
    }
    w.Step();
    EXPECT_FALSE(own);
    EXPECT_FALSE(remover);
    EXPECT_TRUE(go);  // the object stays, in the pose it was left in
  }
}

TEST(DelayedAnimatorRemover, RemovesAnotherObjectsAnimatorWhenGivenOne) {
  World w;
  Ref<GameObject> target = GameObject::Create("Target");
  Ref<Animator> theirs = AddAnimator(*target);
  Ref<GameObject> go = GameObject::Create("Remover");
  Ref<DelayedAnimatorRemover> remover = go->AddComponent<DelayedAnimatorRemover>();
  remover->targetAnimator = theirs;
  remover->delay = 0.1f;
  // Twelve frames at the default step cover the start frame and the 0.1 second delay with some to
  // spare.
  w.Step(12);
  EXPECT_FALSE(theirs);
  EXPECT_FALSE(remover);
  EXPECT_TRUE(target && go);

  // Nothing to remove: the remover still goes, quietly.
  Log::Clear();
  Ref<DelayedAnimatorRemover> lone = GameObject::Create("Lone")->AddComponent<DelayedAnimatorRemover>();
  lone->delay = 0.0f;
  // One step starts the component and the next removes it, as in the case without delay above.
  w.Step(2);
  EXPECT_FALSE(lone);
  EXPECT_FALSE(Log::Contains(LogType::Error, ""));
}

}  // namespace
