// The knock-out trap in the killer's test level: the killer in and out of range, the
// player setting it off, the crouch-safe trap and the scene flag that disarms it.
#include "game/threats/knock_out_trap.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "game/items/hud_value_message.h"
#include "game/items/scene_flag.h"
#include "game/player/first_person_motor.h"
#include "killer_level_fixture.h"

namespace {

using namespace engine;
using game::EnemyHitReaction;

// The trap stands at (0, 1, 0) and the tests place killer and player around it at the same height,
// so a position's x is its distance from the trap when z is 0. Hits are delivered by calling the
// trap's methods directly.
class KnockOutTrapTest : public testing_support::KillerLevelTest {
 protected:
  void SetUp() override {
    // The base fixture runs first, since killer and player are used right below.
    KillerLevelTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so without this check the code
    // below would go on with a level that was not built.
    if (HasFatalFailure()) return;
    killer->gameObject()->set_tag(EnemyHitReaction::kKillerTag);
    auto hud = GameObject::Create("Knock-out Message");
    message = hud->AddComponent<game::HudValueMessage>();
    auto textObject = GameObject::Create("Text");
    textObject->transform()->SetParent(hud->transform(), false);
    message->messageText = textObject->AddComponent<Text>();
    message->killer = killer;
    // The text starts hidden, so MessageShown() turns true only when something shows it.
    textObject->SetActive(false);

    auto trapObject = GameObject::Create("Trap");
    trapObject->transform()->set_position(Vector3(0, 1, 0));
    // No trigger volume: the cases call the trigger message themselves.
    trap = trapObject->AddComponent<EnemyHitReaction>();
    trap->killer = killer;
    trap->player = player;
    trap->particles = trapObject->AddComponent<ParticleSystem>();
    trap->armedVisual = GameObject::Create("Armed");
    // The references are all in place before this step, the first in which the new components run.
    world.Step(1);
    // Far from the trap unless a case moves them.
    player->transform()->set_position(Vector3(20, 1, 20));
  }
  bool MessageShown() const { return message->messageText->gameObject()->activeSelf(); }

  Ref<EnemyHitReaction> trap;
  Ref<game::HudValueMessage> message;
};

TEST_F(KnockOutTrapTest, TheKillerIsKnockedOutOnlyWithinRangeAndTheTrapGoesOffOnce) {
  struct Case {
    float distance;
    bool knockedOut;
  };
  // The two distances bracket the range: 6.5 is outside and 5.9 inside. The trap goes off in both
  // cases, with armed cleared, particles playing and the armed visual hidden; only the knock-out
  // and its message depend on distance.
  for (const Case c : {Case{6.5f, false}, Case{5.9f, true}}) {
    SCOPED_TRACE(c.distance);
    // The previous case used up the trap and may have shown the message, so both are reset before
    // the next hit.
    trap->armed = true;
    message->messageText->gameObject()->SetActive(false);
    killer->transform()->set_position(Vector3(c.distance, 1, 0));
    trap->HandleHit(killer->gameObject());
    EXPECT_EQ(killer->knockedOut, c.knockedOut);
    EXPECT_EQ(MessageShown(), c.knockedOut);
    EXPECT_FALSE(trap->armed);
    EXPECT_TRUE(trap->particles->isPlaying());
    EXPECT_FALSE(trap->armedVisual->activeSelf());
    EXPECT_FALSE(player->dead);
  }
  // Disarmed, a second killer in range changes nothing.
  killer->SetKnockedOut(false);
  trap->HandleHit(killer->gameObject());
  EXPECT_FALSE(killer->knockedOut);
}

TEST_F(KnockOutTrapTest, APlayerInRangeDiesAndAKillerHitAlsoTakesANearPlayer) {
  player->transform()->set_position(Vector3(1, 1, 0));
  // The player stands 1 unit away, so entering the trigger kills them and uses up the trap.
  trap->OnTriggerEnter(*player->GetComponent<Collider>());
  EXPECT_TRUE(player->dead);
  EXPECT_FALSE(killer->knockedOut);
  EXPECT_FALSE(trap->armed);

  // The player is revived and the trap armed again, otherwise the last check would pass on the
  // first hit's result. The player still stands 1 unit away when the killer, 2 units away, sets
  // the trap off, so the one hit takes both.
  player->dead = false;
  trap->armed = true;
  killer->transform()->set_position(Vector3(2, 1, 0));
  trap->OnTriggerEnter(*killer->GetComponent<CapsuleCollider>());
  EXPECT_TRUE(killer->knockedOut);
  EXPECT_TRUE(player->dead);
}

TEST_F(KnockOutTrapTest, ACrouchingPlayerWalksOverACrouchSafeTrapAndStandingReArmsTheTrigger) {
  trap->crouchSafe = true;
  auto motor = player->gameObject()->AddComponent<game::FirstPersonMotor>();
  // The motor gets one frame to start before it is disabled.
  world.Step(1);
  motor->set_enabled(false);  // the flag alone is what the trap reads
  motor->crouched = true;
  player->transform()->set_position(Vector3(0.5f, 1, 0));
  // crouchMode follows the motor during a frame, so a change to crouched needs a step before the
  // trigger is called.
  world.Step(1);
  EXPECT_TRUE(trap->crouchMode);
  trap->OnTriggerEnter(*player->GetComponent<Collider>());
  // At 0.5 units the player is well within range, so only the crouch spares them, and the trap
  // isn't used up either.
  EXPECT_TRUE(trap->armed);
  EXPECT_FALSE(player->dead);

  motor->crouched = false;
  world.Step(1);
  EXPECT_FALSE(trap->crouchMode);
  // Same spot and same call as before; standing up is the only difference, and now the trap kills.
  trap->OnTriggerEnter(*player->GetComponent<Collider>());
  EXPECT_TRUE(player->dead);
}

TEST_F(KnockOutTrapTest, AClearedSceneFlagDisarmsTheTrap) {
  auto flag = GameObject::Create("Flag")->AddComponent<game::SceneFlag>();
  flag->flag = true;
  // The trap is given no reference to the flag, yet it follows it: a set flag leaves it armed, a
  // cleared one disarms it within one step.
  world.Step(1);
  EXPECT_TRUE(trap->armed);
  flag->flag = false;
  world.Step(1);
  EXPECT_FALSE(trap->armed);
  EXPECT_FALSE(trap->armedVisual->activeSelf());
  // One unit away the killer would be knocked out by an armed trap, so the last check rests on the
  // disarming alone.
  killer->transform()->set_position(Vector3(1, 1, 0));
  trap->HandleHit(killer->gameObject());
  EXPECT_FALSE(killer->knockedOut);
}

TEST_F(KnockOutTrapTest, ScatterBodiesPushesEveryBodyUnderTheRoot) {
  auto root = GameObject::Create("Bodies");
  auto a = root->AddComponent<Rigidbody>();
  auto child = GameObject::Create("Part");
  child->transform()->SetParent(root->transform(), false);
  auto b = child->AddComponent<Rigidbody>();
  // Gravity is off because a falling body would have speed without any push.
  for (const auto& body : {a, b}) body->set_useGravity(false);
  // The second body sits on a child, so the call must search the whole hierarchy below the root
  // and not just the root object.
  trap->ScatterBodies(*root->transform());
  world.Step(1);
  for (const auto& body : {a, b}) EXPECT_GT(body->velocity().magnitude(), 0.0f);
}

}  // namespace
