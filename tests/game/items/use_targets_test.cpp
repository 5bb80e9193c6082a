// The use targets: their item gates, the task they count once, the counted release, the
// material swap's pair, and the linked pickup the animation target frees.
#include "game/items/use_targets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/command_buffer.h"
#include "engine/render/shader.h"
#include "game/items/use_target_animation.h"
#include "game/items/use_target_steps.h"
#include "game/threats/level_exit_sequence.h"
#include "items_fixture.h"

namespace items_test {

namespace {

class UseTargetsTest : public ItemsFixture {
 protected:
  // The clips have distinct names so that a test can tell which sound was played. The exit
  // sequence is created here because its taskCount is where the targets' completed tasks are read.
  void SetUp() override {
    ItemsFixture::SetUp();
    library->releaseClip = Clip("release");
    library->materialSwapClip = Clip("swap");
    library->throwTargetClip = Clip("throw");
    library->countedReleaseClip = Clip("counted");
    exit = GameObject::Create("Exit")->AddComponent<LevelExitSequence>();
  }
  // Takes a pickup of class T into the hands.
  template <class T>
  Ref<T> Hold() {
    // The frame between creating and taking lets the item start. No frame follows the taking, so a
    // caller must step the world once more before a target's hold state reflects the new item.
    auto item = Item<T>("Held", kArea + Vector3(0.5f, 0.1f, 0.5f));
    world.Step();
    item->Interact();
    return item;
  }
  static Ref<Rigidbody> Body(const std::string& name) {
    auto go = GameObject::Create(name);
    go->AddComponent<BoxCollider>();
    auto rb = go->AddComponent<Rigidbody>();
    // Starting kinematic makes Released false until a target lets the body go.
    rb->set_isKinematic(true);
    return rb;
  }
  static Ref<GameObject> Linked() {
    auto go = GameObject::Create("Linked");
    // Starts on the Item layer so that a test can see the release move it to layer 0.
    go->set_layer(LayerMask::NameToLayer("Item"));
    return go;
  }
  // A target object with a collider and a body, on the Item layer.
  template <class T>
  Ref<T> Target(const std::string& name) {
    auto go = GameObject::Create(name);
    go->transform()->set_position(kArea + Vector3(0.0f, 0.5f, 1.0f));
    go->set_layer(LayerMask::NameToLayer("Item"));
    // Collider and body go on before T, so T finds them on its own object when it wakes; the tests
    // later read that body as ownBody.
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>()->set_isKinematic(true);
    return go->AddComponent<T>();
  }
  // Gives a new material on each call, so the comparisons in the swap test tell materials apart by
  // identity although they share a shader.
  static Ref<Material> Mat() { return Material::New(Shader::Find(HDUtils::kBlitShaderName)); }
  static bool Released(const Ref<Rigidbody>& rb) { return !rb->isKinematic() && rb->useGravity(); }

  Ref<LevelExitSequence> exit;
};

// State 4 means not offered. Each target must show it with empty hands and with the wrong item,
// change to its usable state with the right one, and return to 4 once it has acted.
TEST_F(UseTargetsTest, EachGatedTargetIsOfferedOnlyWhileItsItemIsHeldAndUntilItHasActed) {
  struct Case {
    const char* name;
    std::function<Ref<InteractableItem>()> make;
    std::function<void()> holdRequired;
    // The state expected while the right item is held; it is 0 for the first two targets and 2 for
    // the material swap.
    int usableState;
  };
  const std::vector<Case> cases = {
      {"release target, view 5",
       [&] {
         auto t = Target<ReleaseTarget>("Release");
         t->countedRelease = GameObject::Create("Counted")->AddComponent<CountedRelease>();
         t->linkedBody = Body("Hinge");
         t->linkedObject = Linked();
         return Ref<InteractableItem>(t);
       },
       [&] { Hold<PickupView5>(); }, 0},
      {"animator target, view 14",
       [&] {
         auto t = Target<UseTargetAnimator>("Animator");
         t->gameObject()->AddComponent<Animator>();
         t->linkedObject = Linked();
         return Ref<InteractableItem>(t);
       },
       [&] {
         auto linked = Target<UseTargetAnimation>("Linked target");
         // PickupView14 is itself locked until its linked target has done its first action.
         // Setting the flag directly makes the item takeable without playing that action through.
         linked->firstDone = true;
         auto item = Item<PickupView14>("Held", kArea + Vector3(0.5f, 0.1f, 0.5f));
         item->linkedTarget = linked;
         world.Step();
         item->Interact();
       },
       0},
      {"material swap, view 11",
       [&] {
         auto t = Target<UseTargetMaterialSwap>("Swap");
         t->gameObject()->AddComponent<MeshRenderer>();
         // The swap works on seven objects and two particle systems, so all nine references are
         // filled before the target is used.
         for (auto* o : {&t->objectP, &t->objectQ, &t->objectR, &t->objectS, &t->objectT, &t->objectU, &t->objectV})
           *o = GameObject::Create("Part");
         for (auto* p : {&t->particlesP, &t->particlesQ})
           *p = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
         return Ref<InteractableItem>(t);
       },
       [&] { Hold<PickupView11>(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = c.make();
    // Hold states are refreshed by a frame, not by the change in the hands, hence a step before
    // each check in this sequence.
    world.Step();
    EXPECT_EQ(target->holdStateValue(), 4) << "empty hands";
    Hold<PickupView1>();
    world.Step();
    EXPECT_EQ(target->holdStateValue(), 4) << "another item";
    c.holdRequired();
    world.Step();
    EXPECT_EQ(target->holdStateValue(), c.usableState);
    EXPECT_EQ(target->gameObject()->layer(), LayerMask::NameToLayer("Item"));
    target->Interact();
    world.Step();
    EXPECT_EQ(target->holdStateValue(), 4) << "after acting";
    // Empties the hands, so the next case's first check really runs with nothing held.
    hands->heldPickup = nullptr;
  }
}

// Interact is action B of the pair. The task counts when the second of the two is done, in either
// order, and repeating them adds nothing. Nothing is held here, so the item gate lies in the hold
// state and not in the actions.
TEST_F(UseTargetsTest, TheMaterialSwapCountsItsTaskOnceWhicheverActionFinishesThePair) {
  for (bool bFirst : {true, false}) {
    SCOPED_TRACE(bFirst ? "B then A" : "A then B");
    auto swap = Target<UseTargetMaterialSwap>("Swap");
    auto renderer = swap->gameObject()->AddComponent<MeshRenderer>();
    auto m0 = Mat(), m1 = Mat();
    // Slot 0 holds a different material from slots 1 and 2. After both actions slot 0 must be
    // unchanged and the other two must hold swapMaterial.
    renderer->set_sharedMaterials({m0, m1, m1});
    swap->swapMaterial = Mat();
    for (auto* o : {&swap->objectP, &swap->objectQ, &swap->objectR, &swap->objectS, &swap->objectT, &swap->objectU,
                    &swap->objectV})
      *o = GameObject::Create("Part");
    for (auto* p : {&swap->particlesP, &swap->particlesQ})
      *p = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    world.Step();
    // The exit sequence is shared by both rounds, so the second round starts from a count the
    // first has already raised.
    const int before = exit->taskCount;
    if (bFirst) {
      swap->Interact();
    } else {
      swap->ActionA();
    }
    EXPECT_EQ(exit->taskCount, before);
    if (bFirst) {
      swap->ActionA();
    } else {
      swap->Interact();
    }
    EXPECT_EQ(exit->taskCount, before + 1);
    swap->ActionA();
    swap->Interact();
    EXPECT_EQ(exit->taskCount, before + 1) << "repeated actions count nothing";
    const auto& m = renderer->sharedMaterials();
    EXPECT_EQ(m[0], m0);
    EXPECT_EQ(m[1], swap->swapMaterial);
    EXPECT_EQ(m[2], swap->swapMaterial);
    // Both bursts repeat by name every 0.7 s from then on.
    swap->particlesP->Stop();
    swap->particlesQ->Stop();
    // At 60 frames a second this is 0.75 s, just over the 0.7 s interval, so each stopped burst
    // must have been started again by its repeat.
    world.Step(45);
    EXPECT_TRUE(swap->particlesP->isPlaying());
    EXPECT_TRUE(swap->particlesQ->isPlaying());
  }
}

// The throw adds one to the count and releases when that gives exactly two: 1 becomes 2 and
// releases, 0 becomes 1 and does not, and a count already at 2 does not release again.
TEST_F(UseTargetsTest, TheThrowTargetReleasesItsCountedReleaseOnlyWhenItsOwnIncrementMakesTwo) {
  struct Case {
    const char* name;
    int countBefore;
    bool released;
  };
  for (const Case c : {Case{"one earlier release", 1, true}, Case{"none earlier", 0, false},
                       Case{"already two", 2, false}}) {
    SCOPED_TRACE(c.name);
    auto counted = Body("Counted")->gameObject()->AddComponent<CountedRelease>();
    counted->linkedObject = Linked();
    auto thrower = Target<UseTargetThrow>("Throw target");
    thrower->countedRelease = counted;
    thrower->linkedObject = Linked();
    world.Step();
    // Set directly after the first frame, which stands in for earlier releases without playing
    // them.
    counted->count = c.countBefore;
    const int before = exit->taskCount;
    const size_t playedBefore = PlayedClips().size();
    thrower->Interact();
    EXPECT_TRUE(Released(thrower->ownBody));
    // Read before any frame is stepped, so physics has not yet changed the velocity and an exact
    // comparison works.
    EXPECT_EQ(thrower->ownBody->velocity().z, -0.5f);
    EXPECT_EQ(Released(counted->ownBody), c.released);
    // The throw alone completes no task; the count rises only when the counted release goes with
    // it.
    EXPECT_EQ(exit->taskCount, before + (c.released ? 1 : 0));
    // The throw clip, and the counted release's own when it went.
    EXPECT_EQ(PlayedClips().size(), playedBefore + (c.released ? 2 : 1));
  }
}

TEST_F(UseTargetsTest, TheAnimationTargetFreesBothBodiesCountsOnceAndMakesItsLinkedPickupTakeable) {
  auto target = Target<UseTargetAnimation>("Hatch");
  auto anim = target->gameObject()->AddComponent<Animation>();
  // Registered under the state name the target plays, so that IsPlaying can later be asked for
  // that same name.
  anim->AddClip(AnimationClip::Create(UseStates::kRelease, 1.0f, WrapMode::Once), UseStates::kRelease);
  target->legacyAnimation = anim;
  target->linkedBody = Body("Lid");
  target->linkedObject = Linked();
  auto pickup = Item<PickupView14>("Tool", kArea + Vector3(1.0f, 0.1f, 0.0f));
  pickup->linkedTarget = target;
  world.Step();
  EXPECT_EQ(target->holdStateValue(), 4);
  EXPECT_EQ(pickup->holdStateValue(), 4);

  Hold<PickupView15>();
  world.Step();
  EXPECT_EQ(target->holdStateValue(), 0);
  const int before = exit->taskCount;
  target->Interact();
  // Called again before a frame can refresh the hold state, so the target's own record of having
  // acted must keep the task from counting twice.
  target->Interact();
  EXPECT_EQ(exit->taskCount, before + 1);
  EXPECT_TRUE(Released(target->linkedBody));
  EXPECT_TRUE(Released(target->ownBody));
  EXPECT_TRUE(anim->IsPlaying(UseStates::kRelease));
  EXPECT_EQ(target->linkedObject->layer(), 0);
  EXPECT_TRUE(HasPlayed("release", 0.35f));
  world.Step();
  EXPECT_EQ(target->holdStateValue(), 4);
  // The target and its pickup trade places: once the target has acted it is no longer offered, and
  // the pickup linked to it goes from 4 to 0.
  EXPECT_EQ(pickup->holdStateValue(), 0);

  world.Step(170);  // 2.85 s
  EXPECT_TRUE(target->gameObject()->activeSelf());
  // Together with the single step above, 171 frames are 2.85 s with the object still active; 12
  // more make 183 frames, or 3.05 s, and it must be gone. The hiding therefore falls between those
  // two times.
  world.Step(12);
  EXPECT_FALSE(target->gameObject()->activeSelf());
}

TEST_F(UseTargetsTest, TheSecondModeSwapsItsCollidersAndCountsNothing) {
  auto target = Target<UseTargetAnimation>("Hatch");
  target->secondMode = true;
  target->legacyAnimation = target->gameObject()->AddComponent<Animation>();
  target->linkedBody = Body("Lid");
  target->linkedObject = Linked();
  target->colliderA = target->GetComponent<Collider>();
  target->colliderB = Body("Other")->GetComponent<Collider>();
  // The pair starts with A enabled and B disabled, so the action has to change both for the checks
  // below to pass.
  target->colliderB->set_enabled(false);
  Hold<PickupView15>();
  world.Step();
  EXPECT_EQ(target->holdStateValue(), 0);
  const int before = exit->taskCount;
  target->Interact();
  EXPECT_EQ(exit->taskCount, before);
  EXPECT_TRUE(target->secondDone);
  // The modes keep separate flags. firstDone is the one that frees a linked PickupView14, so the
  // second mode must leave it alone.
  EXPECT_FALSE(target->firstDone);
  EXPECT_FALSE(target->colliderA->enabled());
  EXPECT_TRUE(target->colliderB->enabled());
}

TEST_F(UseTargetsTest, ACounterWithTargetOneFiresOnTheFirstReleaseAndShowsItsObject) {
  auto counterObject = GameObject::Create("Counter");
  counterObject->AddComponent<AudioSource>();
  auto counter = counterObject->AddComponent<CounterTriggeredEvent>();
  counter->objectToShow = GameObject::Create("Reward");
  counter->objectToShow->SetActive(false);
  counter->achievementId = "ACH_COUNTER";
  auto target = Target<ReleaseCounterTarget>("Release counter");
  target->counter = counter;
  target->linkedBody = Body("Door");
  Hold<PickupView6>();
  world.Step();
  // The counter is waiting at state 0 before the release. One release and one frame later it is
  // done, its state is 4 and the hidden object is shown.
  EXPECT_EQ(counter->holdStateValue(), 0);
  target->Interact();
  world.Step();
  EXPECT_TRUE(counter->done);
  EXPECT_EQ(counter->holdStateValue(), 4);
  EXPECT_TRUE(counter->objectToShow->activeSelf());
  EXPECT_TRUE(Released(target->linkedBody));
  EXPECT_TRUE(Released(target->ownBody));
}

TEST_F(UseTargetsTest, TheRevealingContainerHidesItsChildUntilOpenedAndPlaysTheVariantsSound) {
  library->revealClipA = Clip("reveal A");
  library->revealClipC = Clip("reveal C");
  struct Case {
    int variant;
    const char* clip;
    float volume;
  };
  // Variants 0 and 2 each have their own clip and volume. Variant 3 has no clip, so that row
  // compares the number of played clips instead of looking for a name.
  for (const Case c : {Case{0, "reveal A", 0.5f}, Case{2, "reveal C", 0.15f}, Case{3, nullptr, 0.0f}}) {
    SCOPED_TRACE(c.variant);
    // The content is started first, as a scene's earlier object would be.
    auto child = Item<PickupView1>("Content", kArea);
    world.Step();
    auto box = Target<RevealingInteractable>("Box");
    box->gameObject()->AddComponent<Animator>();
    box->soundVariant = c.variant;
    box->objectToShow = GameObject::Create("Inside");
    box->objectToShow->SetActive(false);
    // Parented after the child has started and before the box's first frame, so the box must
    // override a state the child already has. The child keeps its world position.
    child->transform()->SetParent(box->transform(), true);
    world.Step();
    EXPECT_EQ(child->holdStateValue(), 4);
    const size_t before = PlayedClips().size();
    box->Interact();
    // Checked with no frame in between: opening the box must make the child takeable and close the
    // box itself within the Interact call.
    EXPECT_EQ(child->holdStateValue(), 0);
    EXPECT_EQ(box->holdStateValue(), 4);
    EXPECT_TRUE(box->objectToShow->activeSelf());
    if (c.clip) {
      EXPECT_TRUE(HasPlayed(c.clip, c.volume));
    } else {
      EXPECT_EQ(PlayedClips().size(), before);
    }
  }
}

}  // namespace

}  // namespace items_test
