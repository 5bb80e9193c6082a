// The launcher: taking it through its gate, loading a projectile, firing, and where the
// projectile ends up; and the knock-out message the hit shows.
#include <gtest/gtest.h>

#include "engine/core/exceptions.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/physics/collision.h"
#include "engine/ui/text.h"
#include "game/items/carryable_object.h"
#include "game/items/gate_switch.h"
#include "game/items/hud_value_message.h"
#include "game/items/launcher.h"
#include "game/items/open_gate.h"
#include "game/items/tool_shot.h"
#include "game/player/rigidbody_mouse_drag.h"
#include "items_fixture.h"

namespace items_test {

namespace {

// Works with two launchers: the one lying in the level, which the player interacts with, and the
// one on the view rig, which ends up as the tool, is loaded and fires.
class LauncherTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    library->launchClip = Clip("launch");
    library->materialSwapClip = Clip("stick");
    killer->gameObject()->AddComponent<RigidbodyMouseDrag>();
    flags = HintPanel();
    gate = GameObject::Create("Cabinet")->AddComponent<GateSwitch>();
    // The gate starts closed, so a test has to open it, as Arm does, before the launcher can be
    // taken.
    gate->open = false;

    auto messageObject = GameObject::Create("Message");
    message = messageObject->AddComponent<Text>();
    hud = GameObject::Create("Hud")->AddComponent<HudValueMessage>();
    hud->messageText = message;

    world_launcher = Item<ParentedPickup>("Launcher", kArea + Vector3(1, 0.1f, 0));
    world_launcher->gate = gate;
    world_launcher->toolFlags = flags;
    // Sits on the slot object of the rig and shares the gate and flags with the launcher in the
    // level. The slots are already filled here because the base SetUp has run.
    viewLauncher = HeldItemViews::slots[ParentedPickup::kViewSlot]->AddComponent<ParentedPickup>();
    viewLauncher->gate = gate;
    viewLauncher->toolFlags = flags;
    viewLauncher->transform()->set_position(kEye);

    dart = Item<ThrowablePickup>("Dart", kArea + Vector3(-1, 0.1f, 0));
    // The dart is tied to the launcher of the view and not to the one in the level, so loading
    // goes to the copy that fires.
    dart->launcher = viewLauncher;
    // With a mass of 1, the impulse of a shot equals the speed it gives, so launchForce can be
    // compared with the velocity.
    dart->GetComponent<Rigidbody>()->set_mass(1.0f);
  }
  // Takes the launcher and loads the dart.
  void Arm() {
    // Each step lets the hold states catch up: the first makes the launcher available after the
    // gate opens, the second makes the dart available now that a launcher is in the hands. Without
    // them Interact would meet an unavailable item.
    gate->open = true;
    world.Step();
    world_launcher->Interact();
    world.Step();
    dart->Interact();
  }
  // A body part of the killer, kinematic until a knock-out.
  Ref<CarryableObject> Part(const Vector3& at) {
    auto go = GameObject::Create("Arm");
    go->set_tag(ShotTags::kKiller);
    go->transform()->set_position(at);
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>()->set_isKinematic(true);
    return go->AddComponent<CarryableObject>();
  }
  // Reports the collision by hand with zero vectors and no contacts, so the outcome rests on what
  // was hit and on the dart's own state.
  void Hit(const Ref<GameObject>& other) {
    dart->OnCollisionEnter(Collision(other->GetComponent<Collider>().get(), Vector3(), Vector3(), {}));
  }

  Ref<HeldItemHintPanel> flags;
  Ref<GateSwitch> gate;
  Ref<Text> message;
  Ref<HudValueMessage> hud;
  Ref<ParentedPickup> world_launcher, viewLauncher;
  Ref<ThrowablePickup> dart;
};

TEST_F(LauncherTest, AClosedGateKeepsTheLauncherOutOfReach) {
  world.Step();
  EXPECT_EQ(world_launcher->holdState, HoldState::Unavailable);
  world_launcher->Interact();
  EXPECT_FALSE(hands->IsHoldingAnything());
  EXPECT_FALSE(flags->flagA);
  // Without a launcher in the hands the projectile is not offered either.
  EXPECT_EQ(dart->holdState, HoldState::Unavailable);
}

TEST_F(LauncherTest, LoadingAndFiringTheViewModelsLauncher) {
  Arm();
  EXPECT_TRUE(flags->flagA);
  // Interact was called on the launcher in the level, yet the tool in the hands is the component
  // on the view rig.
  ASSERT_EQ(hands->tool.get(), viewLauncher.get());
  EXPECT_TRUE(viewLauncher->loaded);
  EXPECT_TRUE(viewLauncher->IsReadyToAct());
  EXPECT_FALSE(world_launcher->loaded);
  EXPECT_EQ(dart->transform()->parent().get(), viewLauncher->transform().get());
  EXPECT_FALSE(dart->gameObject()->activeSelf());
  // A loaded dart belongs to the launcher and must not fill the pickup slot as well.
  EXPECT_FALSE(hands->HasHeldItem() && hands->heldPickup.get() == dart.get());

  viewLauncher->Use();
  // Firing empties the launcher completely: the loaded flag and the projectile reference go
  // together, and the dart is unparented and active again.
  EXPECT_FALSE(viewLauncher->loaded);
  EXPECT_FALSE(viewLauncher->projectile);
  EXPECT_TRUE(dart->flying);
  EXPECT_TRUE(dart->gameObject()->activeSelf());
  EXPECT_FALSE(dart->transform()->parent());
  EXPECT_TRUE(HasPlayed("launch", ParentedPickup::kLaunchVolume));
  world.Step();
  // The impulse acts at once in the next step: forward x launchForce for a unit mass.
  EXPECT_NEAR(dart->projectileBody->velocity().z, viewLauncher->launchForce, 0.01f);

  // Empty: a second use fires nothing.
  viewLauncher->Use();
  EXPECT_FALSE(viewLauncher->loaded);
}

TEST_F(LauncherTest, ABounceKeepsAFifthOfTheSpeedAndAKillerHitSticks) {
  Arm();
  viewLauncher->Use();
  world.Step();
  // The speed is set to 10 by hand, so a fifth of it is 2 whatever the launch force was.
  dart->projectileBody->set_velocity(Vector3(0, 0, 10));
  Hit(noisy);
  EXPECT_NEAR(dart->projectileBody->velocity().z, 2.0f, 1e-4f);
  EXPECT_TRUE(dart->flying);

  // Created after the bounce, so the first hit has no killer part involved; the step then lets its
  // components start.
  auto part = Part(dart->transform()->position() + Vector3(0, 0, 0.5f));
  world.Step();
  Hit(part->gameObject());
  EXPECT_TRUE(killer->knockedOut);
  // Sticking means the dart stops being simulated: its body turns kinematic, its collider a
  // trigger, and it hangs on the part it hit.
  EXPECT_TRUE(dart->projectileBody->isKinematic());
  EXPECT_TRUE(dart->projectileCollider->isTrigger());
  EXPECT_EQ(dart->transform()->parent().get(), part->transform().get());
  EXPECT_TRUE(HasPlayed("stick", ThrowablePickup::kStickVolume));
  EXPECT_TRUE(message->gameObject()->activeSelf());
  EXPECT_EQ(message->text(), hud->Message());
}

TEST_F(LauncherTest, TheKnockOutMessageShowsTheModesTimeThenFades) {
  world.Step();
  // Set before Show, which builds the text from it: 7.5 appears as "7.5" between prefix and
  // suffix.
  killer->knockOutTime = 7.5f;
  hud->Show();
  EXPECT_EQ(message->text(), std::string(HudValueMessage::kPrefix) + "7.5" + HudValueMessage::kSuffix);
  // Runs to an absolute game time, so the checkpoints are all measured from start and their
  // rounding to whole frames doesn't add up.
  auto at = [&](float seconds) {
    while (Time::time() < seconds) world.Step();
  };
  const float start = Time::time();
  // The message is active from Show on but still fully transparent at 1.9 s. It is opaque at 5.9
  // s, fading at 6.3 s and inactive by 8 s.
  at(start + 1.9f);
  EXPECT_FLOAT_EQ(message->color().a, 0.0f);
  at(start + 5.9f);
  EXPECT_FLOAT_EQ(message->color().a, 1.0f);
  at(start + 6.3f);
  EXPECT_LT(message->color().a, 1.0f);
  EXPECT_TRUE(message->gameObject()->activeSelf());
  at(start + 8.0f);
  EXPECT_FALSE(message->gameObject()->activeSelf());
}

}  // namespace
}  // namespace items_test
