// Physics props and small scripts: the rope constraint, the chain builder's walk, the
// body keepers, the clock hand on the local wall clock and the mode switcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/local_clock.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/game_context.h"
#include "game/threats/props/rope_swing_constraint.h"
#include "game/threats/props/small_props.h"
#include "support/log_problems.h"

namespace {

using namespace engine;
using namespace game;

// The body starts at the given position with gravity off, so fall speed does not mix into the
// velocities the tests read. The returned component leads back to its object through gameObject(),
// which is where the tests attach the script under test.
Ref<Rigidbody> Body(const std::string& name, const Vector3& at) {
  Ref<GameObject> go = GameObject::Create(name);
  go->transform()->set_position(at);
  Ref<Rigidbody> rb = go->AddComponent<Rigidbody>();
  rb->set_useGravity(false);
  return rb;
}

TEST(RopeSwingConstraint, KeepsTheRopeLengthAndABodyOnItsAnchorKeepsItsVelocity) {
  World world;
  Ref<Transform> anchor = GameObject::Create("Anchor")->transform();
  anchor->set_position(Vector3(0, 5, 0));
  struct Case {
    const char* name;
    Vector3 at, velocity, position, velocityAfter;
  };
  const Case cases[] = {
      // On the anchor: nothing to project out and no direction to move along.
      {"on the anchor", {0, 5, 0}, {1, 2, 0}, {0, 5, 0}, {1, 2, 0}},
      // Too far along the rope: pulled back to length 2, the radial speed taken out.
      {"stretched", {0, 1, 0}, {3, -4, 0}, {0, 3, 0}, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    Ref<Rigidbody> body = Body(c.name, c.at);
    Ref<RopeSwingConstraint> rope = body->gameObject()->AddComponent<RopeSwingConstraint>();
    rope->anchor = anchor;
    // The length is given by hand, so the rope must not take the starting distance, 0 or 4 here,
    // as its length.
    rope->measureOnStart = false;
    rope->ropeLength = 2;
    // No gravity and no damping, so the velocity checked below shows the rope's projection alone.
    rope->gravityScale = 0;
    rope->damping = 0;
    body->set_velocity(c.velocity);
    // Called by hand without a world step, so the body gets one pass of the constraint and no
    // integration. Stretched case: the distance from y 5 to y 1 is 4, 2 over the length, so the
    // body rises to y 3; the rope runs along y, so the -4 goes and the sideways 3 stays.
    rope->FixedUpdate();
    EXPECT_EQ(body->position(), c.position) << c.name;
    EXPECT_EQ(body->velocity(), c.velocityAfter) << c.name;
  }
}

TEST(PhysicsChainBuilder, WalksDepthFirstAnchorsEachProxyAtItsBoneParentAndSharesOneRoot) {
  World world;
  // The local position is set after parenting, so it is an offset from the parent bone, and its
  // length is the rope length expected below.
  auto child = [](const Ref<Transform>& parent, const std::string& name, const Vector3& local) {
    Ref<Transform> t = GameObject::Create(name)->transform();
    t->SetParent(parent);
    t->set_localPosition(local);
    return t;
  };
  Ref<Transform> root = GameObject::Create("Chain")->transform();
  Ref<Transform> a = child(root, "A", Vector3(0, -1, 0));
  Ref<Transform> a1 = child(a, "A1", Vector3(0, -2, 0));
  Ref<Transform> b = child(root, "B", Vector3(1, 0, 0));
  Ref<PhysicsChainBuilder> builder = root->gameObject()->AddComponent<PhysicsChainBuilder>();
  Ref<Transform> other = GameObject::Create("Other")->transform();
  child(other, "C", Vector3(0, -1, 0));
  Ref<PhysicsChainBuilder> second = other->gameObject()->AddComponent<PhysicsChainBuilder>();
  // One step starts both builders, and their proxies are read only after it. The whole hierarchy
  // must stand before this point.
  world.Step();

  std::vector<std::string> names;
  for (auto& p : builder->proxies) names.push_back(p->name());
  // A's child comes before A's sibling; a walk by levels would give A, B, A1. The chain's root
  // gets no proxy of its own.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B"}));
  EXPECT_EQ(builder->bones, (std::vector<Ref<Transform>>{a, a1, b}));
  // Anchors are the real bones and not other proxies: A1 hangs from the bone A, while A and B hang
  // from the root.
  const Ref<Transform> anchors[] = {root, a, root};
  const float lengths[] = {1, 2, 1};
  for (size_t i = 0; i < 3; ++i) {
    Ref<RopeSwingConstraint> rope = builder->proxies[i]->GetComponent<RopeSwingConstraint>();
    EXPECT_EQ(rope->anchor, anchors[i]) << names[i];
    EXPECT_FLOAT_EQ(rope->ropeLength, lengths[i]) << names[i];
    // Proxies lie flat under one shared static root, even A1, whose bone is nested under A.
    EXPECT_EQ(builder->proxies[i]->parent(), PhysicsChainBuilder::proxyRoot->transform());
  }
  // The second chain has its own builder but must use the same root object. at() throws if that
  // builder made no proxy.
  EXPECT_EQ(second->proxies.at(0)->parent(), PhysicsChainBuilder::proxyRoot->transform());
}

TEST(BodyKeepers, DamperAndRangeKeeper) {
  World world{WorldOptions{0.02, 0}};  // one fixed step a frame
  {
    Ref<Rigidbody> body = Body("Damped", Vector3::zero());
    Ref<VelocityDamper> damper = body->gameObject()->AddComponent<VelocityDamper>();
    // The two ends of the range: 0 leaves both velocities as they were, 1 clears both in one call.
    for (float damping : {0.0f, 1.0f}) {
      damper->damping = damping;
      body->set_velocity(Vector3(1, 2, 3));
      body->set_angularVelocity(Vector3(0, 4, 0));
      // Called directly, with no world step in this block, so the damping acts once on the
      // velocities just set.
      damper->FixedUpdate();
      EXPECT_EQ(body->velocity(), damping == 1 ? Vector3::zero() : Vector3(1, 2, 3));
      EXPECT_EQ(body->angularVelocity(), damping == 1 ? Vector3::zero() : Vector3(0, 4, 0));
    }
  }
  struct Case {
    float z;
    int push;  // sign of the speed the force gives along z
  };
  // The keeper runs with its default limits. Both 1 and 8 count as inside and give no push; 0.5 is
  // pushed forward and 8.5 back.
  for (const Case& c : {Case{0.5f, 1}, Case{1, 0}, Case{4, 0}, Case{8, 0}, Case{8.5f, -1}}) {
    Ref<Rigidbody> body = Body("Kept", Vector3(0, 0, c.z));
    body->gameObject()->AddComponent<ForwardRangeKeeper>();
    world.Step();
    const float vz = body->velocity().z;
    // The difference of the two comparisons is the sign of vz: a speed of -0.3 gives 0 - 1 = -1.
    // The size of the force is left open.
    EXPECT_EQ((vz > 0) - (vz < 0), c.push) << c.z;
    Object::Destroy(body->gameObject());
    // The extra step lets the destruction take effect before the next body is placed on the same
    // line.
    world.Step();
  }
}

TEST(ClockSecondHand, FollowsTheWallClockSecondsNotFrameTime) {
  World world{WorldOptions{0.25, 0}};
  // The start time must be known, or the angles below mean nothing. Second 42 at 6 degrees a
  // second puts the hand at 252.
  ASSERT_TRUE(LocalClock::Set(LocalTime{9, 30, 42}));
  Ref<Transform> hand = GameObject::Create("Hand")->transform();
  hand->gameObject()->AddComponent<ClockSecondHand>()->hand = hand;
  world.Step();
  EXPECT_LT(Quaternion::Angle(hand->localRotation(), Quaternion::Euler(252, 0, 0)), 0.01f);
  // Four frames of 0.25 s make the second, so the hand goes to 43 * 6 = 258 degrees.
  world.Step(4);  // one second later: one jump of 6 degrees
  EXPECT_LT(Quaternion::Angle(hand->localRotation(), Quaternion::Euler(258, 0, 0)), 0.01f);
}

TEST(StateSwitcher, AppliesTheModesConfigurationAndLeavesEverythingWithoutAContext) {
  // Run 0 has no context, run 1 has one with modeBelowTwo set and run 2 one with it cleared.
  for (int run = 0; run < 3; ++run) {
    World world;
    Ref<StateSwitcher> s = GameObject::Create("Switcher")->AddComponent<StateSwitcher>();
    // Kept disabled while its references are filled in, so that it does not act on a half-wired
    // set.
    s->set_enabled(false);
    Ref<GameObject> one = GameObject::Create("1"), two = GameObject::Create("2");
    Ref<Rotator> four = GameObject::Create("4")->AddComponent<Rotator>();
    s->object1 = one;
    s->object2 = two;
    s->behaviour4 = four;
    if (run > 0) {
      Ref<GameContext> ctx = GameObject::Create("GameContext")->AddComponent<GameContext>();
      ctx->modeBelowTwo = run == 1;
      // Assigned explicitly, after the mode is chosen, so this run's context is the current one
      // when the switcher is enabled.
      GameContext::instance = ctx;
    }
    s->set_enabled(true);
    world.Step();
    if (run == 0) {
      EXPECT_TRUE(one->activeSelf() && two->activeSelf() && four->enabled());
      // The absent context must leave a trace in the log as well as leaving the objects alone.
      EXPECT_NE(testing_support::LogProblems(), "");
      continue;
    }
    const bool below = run == 1;
    // The first object follows the flag; the second object and the behaviour follow its opposite.
    // Run 1 gives on, off, off and run 2 off, on, on.
    EXPECT_EQ(one->activeSelf(), below);
    EXPECT_EQ(two->activeSelf(), !below);
    EXPECT_EQ(four->enabled(), !below);
  }
}

}  // namespace
