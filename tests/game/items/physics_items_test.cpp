// The placement spot and its item, the physics drop item, the timed-throw pickup's settle
// check and the throwable prop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collision.h"
#include "engine/platform/ads_service.h"
#include "game/ads/interstitial_ad_player.h"
#include "game/items/gate_switch.h"
#include "game/items/item_look_raycast.h"
#include "game/items/physics_items.h"
#include "game/items/placement_spot.h"
#include "game/threats/player_capture_handler.h"
#include "items_fixture.h"

namespace items_test {
namespace {

// Tests read this before and after an action and compare the difference, because earlier loads may
// already be in the count.
int AdLoads() { return AdsService::Current().Count(AdsCallKind::Load); }

// The body starts kinematic and without gravity, the opposite of what ExpectReleased looks for, so
// that check can pass only after the item under test has changed the body.
Ref<Rigidbody> LooseBody(const std::string& name, const Vector3& at) {
  auto go = GameObject::Create(name);
  go->transform()->set_position(at);
  go->AddComponent<BoxCollider>()->set_size(Vector3(0.1f, 0.1f, 0.1f));
  auto rb = go->AddComponent<Rigidbody>();
  rb->set_isKinematic(true);
  rb->set_useGravity(false);
  return rb;
}

// A released body has to have all three settings: it moves by physics, it falls, and it uses
// continuous dynamic detection so that a fast body does not pass through thin geometry.
void ExpectReleased(const Rigidbody& rb) {
  EXPECT_FALSE(rb.isKinematic());
  EXPECT_TRUE(rb.useGravity());
  EXPECT_EQ(rb.collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
}

// Whether the killer was sent to (about) `at`.
bool KillerSentTo(const KillerAI& k, const Vector3& at) {
  // Height is left out: only x and z are compared, so a destination on the floor still matches an
  // object above it. A destination of (3, 0, 4) matches (3, 1, 4.5), which is 0.5 away on the
  // ground plane. The flag is read first, so an old position left in lastDestination does not
  // count once the flag is cleared.
  return k.hasLastDestination && Vector2::Distance(Vector2(k.lastDestination.x, k.lastDestination.z),
                                                   Vector2(at.x, at.z)) < 1.0f;
}

class PlacementTest : public ItemsFixture {
 protected:
  // Sets up a charge that can be taken, the gate that guards it and a spot wired to receive it.
  // Each value that a test later expects to change starts in the opposite state.
  void SetUp() override {
    ItemsFixture::SetUp();
    library->bodiesReleaseClip = Clip("bodies");
    GameObject::Create("Ads")->AddComponent<InterstitialAdPlayer>();
    gate = GameObject::Create("Cabinet")->AddComponent<GateSwitch>();
    // The gate starts open so that the placing test can take the charge straight away; the gate
    // test closes it itself.
    gate->open = true;

    charge = Item<PickupView17>("Charge", kArea + Vector3(1, 0.1f, 1));
    charge->gate = gate;
    for (int i = 0; i < 2; ++i) {
      auto rb = LooseBody("Charge body " + std::to_string(i), kArea + Vector3(3, 1, static_cast<float>(i)));
      charge->bodies.push_back(rb);
      charge->colliders.push_back(rb->GetComponent<Collider>());
      // The colliders start as triggers, so the later check that they are solid proves that
      // setting off the charge changed them.
      rb->GetComponent<Collider>()->set_isTrigger(true);
    }

    auto go = GameObject::Create("Spot");
    go->transform()->set_position(kArea + Vector3(0, 1, 3));
    auto shown = GameObject::Create("Shown");
    shown->transform()->SetParent(go->transform(), false);
    // The child starts hidden, so finding shownObject active after the charge is set off is a real
    // change. The fixture never assigns shownObject itself.
    shown->SetActive(false);
    auto controller = AnimatorController::Create("Spot");
    controller->AddState("Idle", 1.0f);
    // The state is added under the component's own constant, so the two names cannot drift apart.
    controller->AddState(PlacementSpot::kSetOffState, 1.0f);
    go->AddComponent<Animator>()->set_runtimeAnimatorController(controller);
    go->AddComponent<BoxCollider>();
    spot = go->AddComponent<PlacementSpot>();
    spot->placedItem = charge;
    // The placed pose is neither zero nor unrotated; with a default pose the test could not tell
    // an applied pose from a forgotten one.
    spot->placedLocalPosition = Vector3(0, 0.25f, 0.1f);
    spot->placedLocalEuler = Vector3(0, 90, 0);
    spot->resetLayerObject = GameObject::Create("Reset");
    // The object starts on the Item layer so that its move to layer 0 can be seen.
    spot->resetLayerObject->set_layer(LayerMask::NameToLayer("Item"));
  }
  Ref<GateSwitch> gate;
  Ref<PickupView17> charge;
  Ref<PlacementSpot> spot;
};

// The same charge is tried with the gate closed and then open. A step follows each change of the
// gate because the hold state is read after the frame, not at the moment the flag is set. Interact
// is also called while the item is unavailable, to show that the call itself is refused and not
// just the offer.
TEST_F(PlacementTest, TheItemIsTakenOnlyThroughAnOpenGate) {
  gate->open = false;
  world.Step();
  EXPECT_EQ(charge->holdState, HoldState::Unavailable);
  charge->Interact();
  EXPECT_FALSE(hands->HasHeldItem());

  gate->open = true;
  world.Step();
  EXPECT_EQ(charge->holdState, HoldState::Available);
  charge->Interact();
  EXPECT_EQ(hands->heldPickup.get(), charge.get());
  EXPECT_TRUE(ActiveView(PickupView17::kViewSlot));
}

// Two calls to the spot's Interact do different things: the first places the held charge, the
// second sets it off. The spot's hold state goes from Unavailable with empty hands to Available
// with the charge held, stays Available once it is placed, and ends Unavailable.
TEST_F(PlacementTest, PlacingFreezesTheItemOnTheSpotAndSettingOffReleasesItsBodies) {
  world.Step();
  EXPECT_EQ(spot->holdState, HoldState::Unavailable);
  charge->Interact();
  world.Step();
  EXPECT_EQ(spot->holdState, HoldState::Available);

  spot->Interact();
  EXPECT_TRUE(spot->placed);
  EXPECT_TRUE(charge->placed);
  EXPECT_FALSE(hands->HasHeldItem());
  // Every view slot is checked, so a view left showing in the wrong slot fails as well.
  for (int i = 0; i < HeldItemViews::kSlotCount; ++i) EXPECT_FALSE(ActiveView(i)) << i;
  EXPECT_TRUE(charge->gameObject()->activeSelf());
  EXPECT_EQ(charge->transform()->parent().get(), spot->transform().get());
  // The pose is compared in local space because the charge is now a child of the spot; its world
  // position would also include the spot's own.
  const Vector3 local = charge->transform()->localPosition();
  EXPECT_NEAR(Vector3::Distance(local, spot->placedLocalPosition), 0.0f, 1e-4f);
  EXPECT_NEAR(charge->transform()->localEulerAngles().y, 90.0f, 0.01f);
  EXPECT_TRUE(charge->itemBody->isKinematic());
  EXPECT_FALSE(charge->itemBody->useGravity());
  EXPECT_FALSE(charge->itemCollider->enabled());
  // Placed, the spot stays offered with empty hands; the item is never offered again.
  world.Step();
  EXPECT_EQ(spot->holdState, HoldState::Available);
  EXPECT_EQ(charge->holdState, HoldState::Unavailable);

  // The count is taken after placing, so the one extra load belongs to setting off alone.
  const int loadsBefore = AdLoads();
  spot->Interact();
  EXPECT_EQ(AdLoads(), loadsBefore + 1);
  for (const auto& rb : charge->bodies) ExpectReleased(*rb);
  for (const auto& c : charge->colliders) EXPECT_FALSE(c->isTrigger());
  EXPECT_TRUE(HasPlayed("bodies", PickupView17::kReleaseVolume));
  EXPECT_TRUE(spot->shownObject->activeSelf());
  EXPECT_EQ(spot->resetLayerObject->layer(), 0);
  EXPECT_FALSE(spot->placed);
  // The destination is the player's position, not the spot's.
  EXPECT_TRUE(KillerSentTo(*killer, FindObjectOfType<PlayerCaptureHandler>()->transform()->position()));
  // The extra frame shows that clearing the spot's placed flag does not bring either object back
  // on offer.
  world.Step();
  EXPECT_EQ(spot->holdState, HoldState::Unavailable);
  EXPECT_EQ(charge->holdState, HoldState::Unavailable);
}

class PhysicsDropTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    library->physicsDropClip = Clip("drop");
    GameObject::Create("Ads")->AddComponent<InterstitialAdPlayer>();
    auto go = GameObject::Create("Shelf");
    go->transform()->set_position(kArea + Vector3(0, 1, 3));
    go->AddComponent<BoxCollider>();
    drop = go->AddComponent<PhysicsDropItem>();
    drop->bodies = {LooseBody("Jar 1", kArea + Vector3(0, 2, 3)), LooseBody("Jar 2", kArea + Vector3(0.5f, 2, 3))};
    drop->useLayerObject = GameObject::Create("Shelf front");
    drop->useLayerObject->set_layer(LayerMask::NameToLayer("Item"));
    // The lamp is only something to hold: the drop item stays Unavailable until a pickup is in the
    // hand.
    lamp = Item<PickupView10>("Lamp", kArea + Vector3(1, 0.1f, 0));
  }
  Ref<PhysicsDropItem> drop;
  Ref<PickupView10> lamp;
};

// Interact acts in two stages. The ad load and the layer change happen within the call, while the
// bodies are released only after kDropDelay. Once done is set, further calls have no effect.
TEST_F(PhysicsDropTest, TheBodiesDropOnceAfterTheShortDelay) {
  world.Step();
  EXPECT_EQ(drop->holdState, HoldState::Unavailable);
  lamp->Interact();
  world.Step();
  EXPECT_EQ(drop->holdState, HoldState::State1);

  const int loadsBefore = AdLoads();
  drop->Interact();
  EXPECT_EQ(AdLoads(), loadsBefore + 1);
  EXPECT_EQ(drop->useLayerObject->layer(), 0);
  // The bodies must still be frozen right after the call, which shows that the release really
  // waits.
  EXPECT_TRUE(drop->bodies[0]->isKinematic());
  // The loop below runs 0.05 s past the delay, so the length of a frame cannot make the checks
  // come too early.
  const float start = Time::time();
  while (Time::time() < start + PhysicsDropItem::kDropDelay + 0.05f) world.Step();
  for (const auto& rb : drop->bodies) {
    ExpectReleased(*rb);
    EXPECT_LE(std::abs(rb->angularVelocity().x), 1.0f);
  }
  EXPECT_TRUE(drop->done);
  EXPECT_FALSE(drop->dropCollider->enabled());
  EXPECT_TRUE(HasPlayed("drop", PhysicsDropItem::kDropVolume));
  world.Step();
  EXPECT_EQ(drop->holdState, HoldState::Unavailable);

  // A second use gets 20 frames in which a repeated load would show up.
  drop->Interact();
  world.Step(20);
  EXPECT_EQ(AdLoads(), loadsBefore + 1);
}

using TimedThrowTest = ItemsFixture;

// Each vase starts c.moved to the side of the point ahead and is put on that point once the check
// has begun, so its displacement is exactly c.moved. A move of 1.5 is offered and a move of 1.0 is
// not, so the limit lies between them.
TEST_F(TimedThrowTest, TheSettleCheckOffersOnlyAPickupKnockedFarEnough) {
  struct Case {
    const char* name;
    float moved;
    bool offered;
  };
  const std::vector<Case> cases = {{"knocked away", 1.5f, true}, {"barely moved", 1.0f, false}};
  auto look = camera->AddComponent<ItemLookRaycast>();
  // The vase ends 2 units from the eye, well within this reach, so distance cannot be why the look
  // ray does not offer it.
  look->maxDistance = 5.0f;
  const Vector3 ahead = kEye + Vector3(0, 0, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto vase = Item<TimedThrowPickup>(std::string("Vase ") + c.name, ahead - Vector3(c.moved, 0, 0));
    // The settle check makes the body non-kinematic; with gravity on, the vase would fall and
    // spoil the measured displacement.
    vase->GetComponent<Rigidbody>()->set_useGravity(false);
    world.Step(2);
    EXPECT_EQ(vase->holdState, HoldState::Unavailable);

    vase->StartSettleCheck();
    EXPECT_FALSE(vase->restBody->isKinematic());
    vase->transform()->set_position(ahead);
    const float start = Time::time();
    while (Time::time() < start + TimedThrowPickup::kSettleCheckSeconds + 0.05f) world.Step();
    world.Step();
    EXPECT_EQ(vase->displaced, c.offered);
    EXPECT_EQ(vase->restBody->isKinematic(), !c.offered);
    EXPECT_EQ(look->target.get() == vase.get() && look->GetTargetState() >= 0, c.offered);
    // The next vase ends at the same point, so this one is taken out of the way of the look ray.
    vase->gameObject()->SetActive(false);
    world.Step();
  }
}

class ThrowablePropTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    library->propImpactClips = {Clip("clatter")};
    auto go = GameObject::Create("Bucket");
    go->transform()->set_position(kArea + Vector3(0, 1, 3));
    go->AddComponent<BoxCollider>();
    auto rb = go->AddComponent<Rigidbody>();
    // Gravity is off so that the prop moves only where a test puts it.
    rb->set_useGravity(false);
    prop = go->AddComponent<ThrowablePhysicsProp>();
    prop->triggerArmed = true;
    walker = GameObject::Create("Walker");
    walker->set_tag(ThrowablePhysicsProp::kPlayerTag);
    walker->AddComponent<BoxCollider>();
  }
  Ref<ThrowablePhysicsProp> prop;
  Ref<GameObject> walker;
};

// The handler is called directly, without waiting for real contact. The case that falls must stay
// last: after it the body is no longer kinematic, and a refused touch could not be told from an
// accepted one.
TEST_F(ThrowablePropTest, OnlyThePlayersTouchOnAnArmedTriggerSetsThePropOff) {
  world.Step();
  ASSERT_TRUE(prop->body->isKinematic());
  struct Case {
    const char* name;
    bool triggerArmed;
    std::string tag;
    bool falls;
  };
  const std::vector<Case> cases = {
      {"not armed", false, ThrowablePhysicsProp::kPlayerTag, false},
      {"someone else", true, "Untagged", false},
      {"the player", true, ThrowablePhysicsProp::kPlayerTag, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prop->triggerArmed = c.triggerArmed;
    walker->set_tag(c.tag);
    prop->OnTriggerEnter(*walker->GetComponent<Collider>());
    EXPECT_EQ(!prop->body->isKinematic(), c.falls);
    EXPECT_EQ(prop->armed, c.falls);
    EXPECT_EQ(prop->thrownLayerSet, c.falls);
  }
}

TEST_F(ThrowablePropTest, TheImpactAlertsTheKillerOnceAndThePropPutsItselfBack) {
  world.Step();
  const Vector3 rest = prop->transform()->position();
  prop->OnTriggerEnter(*walker->GetComponent<Collider>());
  EXPECT_EQ(prop->gameObject()->layer(), LayerMask::NameToLayer(ThrowablePhysicsProp::kThrownLayer));
  // The prop is moved 2 units sideways, more than the 1 unit KillerSentTo allows, so an alert sent
  // to the rest position would fail. The move also gives the reset something to undo.
  prop->transform()->set_position(rest + Vector3(2, -0.5f, 0));
  // The collision is made by hand from the noisy surface's collider, so the impact does not depend
  // on the simulation.
  const Collision floor(noisy->GetComponent<Collider>().get(), Vector3(), Vector3(), {});
  prop->OnCollisionEnter(floor);
  EXPECT_TRUE(KillerSentTo(*killer, prop->transform()->position()));
  EXPECT_TRUE(HasPlayed("clatter", ThrowablePhysicsProp::kImpactVolume));
  EXPECT_FALSE(prop->armed);
  EXPECT_EQ(prop->gameObject()->layer(), LayerMask::NameToLayer(ThrowablePhysicsProp::kSettledLayer));
  // The flag is cleared so that a second alert, if there were one, would set it again.
  killer->hasLastDestination = false;
  prop->OnCollisionEnter(floor);
  EXPECT_FALSE(killer->hasLastDestination);

  // Back on its rest pose within 18 to 39 s, armed both ways.
  const float start = Time::time();
  while (!prop->triggerArmed && Time::time() < start + ThrowablePhysicsProp::kResetMaxSecondsExclusive) world.Step();
  // The loop above ends at the reset or at the upper limit; the lower bound is checked here and
  // the assertion after it tells the two endings apart.
  EXPECT_GE(Time::time() - start, static_cast<float>(ThrowablePhysicsProp::kResetMinSeconds));
  ASSERT_TRUE(prop->triggerArmed);
  EXPECT_TRUE(prop->armed);
  EXPECT_TRUE(prop->body->isKinematic());
  EXPECT_NEAR(Vector3::Distance(prop->transform()->position(), rest), 0.0f, 1e-4f);
  EXPECT_EQ(prop->gameObject()->layer(), LayerMask::NameToLayer(ItemLookRaycast::kItemLayers[1]));
}

}  // namespace
}  // namespace items_test
