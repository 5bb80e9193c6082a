// Taking, dropping, throwing and the first impact of pickups; the hands and the view
// table they show.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "game/threats/killer_state.h"
#include "items_fixture.h"

namespace items_test {
namespace {

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

using PickupTest = ItemsFixture;

// Both releases go through Drop and differ only in the flag. A throw starts 0.1 below the camera
// and moves along its forward axis at 5; a drop starts 0.3 below and moves along its negative up
// axis at 1.
TEST_F(PickupTest, ThrowAndDropLeaveFromTheViewMarkerWithTheirVelocity) {
  struct Case {
    const char* name;
    bool throwForward;
    Vector3 offset;
    float force;
  };
  const std::vector<Case> cases = {{"throw", true, {0, -0.1f, 0}, 5.0f}, {"drop", false, {0, -0.3f, 0}, 1.0f}};
  // The camera is pitched and turned so that its axes differ from the world's. A velocity taken
  // from world axes would fail, and so would a start offset rotated with the camera, since the
  // offset is added in world space.
  camera->transform()->set_rotation(Quaternion::Euler(20.0f, 35.0f, 0.0f));
  const Transform& view = *camera->transform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = Item(c.name, kArea + Vector3(1, 0.2f, 0));
    world.Step();
    item->Interact();
    ASSERT_EQ(hands->heldPickup, item);
    // Taking hides the world object and shows view slot 1 in its place; the checks after Drop
    // expect exactly the reverse.
    ASSERT_FALSE(item->gameObject()->activeSelf());
    ASSERT_TRUE(ActiveView(1));

    item->Drop(c.throwForward);
    const Rigidbody& body = *item->body;
    EXPECT_FALSE(hands->HasHeldItem());
    EXPECT_FALSE(ActiveView(1));
    EXPECT_TRUE(item->gameObject()->activeSelf());
    EXPECT_TRUE(item->releaseObject->activeSelf());
    ExpectNear(item->transform()->position(), view.position() + c.offset);
    ExpectNear(body.velocity(), (c.throwForward ? view.forward() : -view.up()) * c.force);
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(body.useGravity());
    EXPECT_EQ(body.collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
    // Each spin component is a whole number from -3 to 2, as an integer range with an exclusive
    // upper end of 3 would give.
    for (float w : {body.angularVelocity().x, body.angularVelocity().y, body.angularVelocity().z}) {
      EXPECT_EQ(w, std::floor(w));
      EXPECT_GE(w, -3.0f);
      EXPECT_LE(w, 2.0f);
    }
    EXPECT_TRUE(item->impactArmed);
  }
}

// The achievement id gives the release something to report while there is no store client. The
// item must still leave at the full throw speed of 5.
TEST_F(PickupTest, ReleaseWithoutAStoreClientStillFlies) {
  auto item = Item("cup", kArea + Vector3(1, 0.2f, 0));
  item->achievementId = "ACH_THROW";
  world.Step();
  item->Interact();
  item->Drop(true);
  ExpectNear(item->body->velocity(), camera->transform()->forward() * 5.0f);
}

// Taking B while A is held has to release A first, as a drop and not a throw, and then fill the
// hand. The views follow: slot 1 goes dark and slot 7 lights up.
TEST_F(PickupTest, TakingWhileHoldingDropsTheHeldItemFirst) {
  auto a = Item<PickupView1>("A", kArea + Vector3(1, 0.2f, 0));
  auto b = Item<PickupView7>("B", kArea + Vector3(-1, 0.2f, 0));
  world.Step();
  a->Interact();
  // Read before the take, because the pickup sound is later looked for at the place where B lay.
  const Vector3 bAt = b->transform()->position();
  b->Interact();

  EXPECT_EQ(hands->heldPickup, b);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  ExpectNear(a->transform()->position(), kEye + Vector3(0, -0.3f, 0));  // dropped, not thrown
  // The camera is not turned here, so its negative up axis is (0, -1, 0) and the drop speed of 1
  // gives this velocity.
  ExpectNear(a->body->velocity(), Vector3(0, -1, 0));
  EXPECT_TRUE(a->impactArmed);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_FALSE(b->impactArmed);
  EXPECT_FALSE(ActiveView(1));
  ASSERT_TRUE(ActiveView(7));
  world.Step();  // the animator takes the state on its update
  EXPECT_TRUE(HeldItemViews::slots[7]->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(TakeStates::B));

  // Two takes make two pickup sounds; the drop between them must not add a third.
  int pickups = 0;
  for (auto& s : FindObjectsOfType<AudioSource>(false))
    if (s->clip() && s->clip()->name() == "pickup") {
      ++pickups;
      EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    }
  EXPECT_EQ(pickups, 2);
  bool atB = false;
  for (auto& s : FindObjectsOfType<AudioSource>(false))
    if (s->clip() && s->clip()->name() == "pickup" && Vector3::Distance(s->transform()->position(), bAt) < 1e-4f) atB = true;
  EXPECT_TRUE(atB);
}

// DropOrThrow is called on an item lying in the world while another is held. Neither may change:
// the held one stays in the hand and the other keeps its place, its frozen body and its unarmed
// impact.
TEST_F(PickupTest, DropOrThrowIgnoresAnItemThatIsNotInTheHand) {
  auto held = Item("held", kArea + Vector3(1, 0.2f, 0));
  auto other = Item("other", kArea + Vector3(-1, 0.2f, 0));
  world.Step();
  held->Interact();
  const Vector3 otherAt = other->transform()->position();
  other->DropOrThrow(true);
  EXPECT_EQ(hands->heldPickup, held);
  EXPECT_FALSE(other->impactArmed);
  ExpectNear(other->transform()->position(), otherAt);
  EXPECT_TRUE(other->body->isKinematic());
}

// Drops the item from above a surface and runs until its first impact is handled.
class ImpactTest : public ItemsFixture {
 protected:
  // The camera is put 1.5 above the surface and a drop starts 0.3 below the camera, so the item
  // begins its fall 1.2 above the surface's origin. It is created well off to the side and reaches
  // the surface only by being taken and dropped.
  Ref<PickupView1> DropOnto(const Ref<GameObject>& surface, int impactSound, bool silent = false) {
    camera->transform()->set_position(surface->transform()->position() + Vector3(0, 1.5f, 0));
    auto item = Item("cup", kArea + Vector3(5, 0.2f, 0));
    item->impactSound = impactSound;
    item->silentImpact = silent;
    world.Step();
    item->Interact();
    item->Drop(false);
    return item;
  }
  // Frames until the item stops falling onto the surface (at most 2 s).
  void Land(const Ref<PickupView1>& item) {
    // A drop leaves with a downward speed of 1, so the condition holds from the start and the loop
    // cannot end before the fall. The extra frame afterwards gives the impact time to be handled.
    for (int i = 0; i < 120 && item->body->velocity().y < -0.01f; ++i) world.Step();
    world.Step();
  }
  // HearNoise sends the killer toward the noise, whichever state it then goes on to.
  bool Heard() const { return killer->hasLastDestination; }
};

// The kind of impact sound decides which clip plays and how loud, but not whether the killer hears
// it: kind 2 is silent and still sends the killer to the item.
TEST_F(ImpactTest, NoisySurfaceSoundsByKindAlertsTheKillerOnceAndSettles) {
  struct Case {
    int impactSound;
    std::vector<std::string> clips;  // any of these
    float volume;                    // 0: nothing plays
  };
  const std::vector<Case> cases = {{0, {"impact A", "impact B"}, 0.75f}, {1, {"soft"}, 0.225f}, {2, {}, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.impactSound);
    auto item = DropOnto(noisy, c.impactSound);
    for (int i = 0; i < 120 && item->impactArmed; ++i) world.Step();
    ASSERT_FALSE(item->impactArmed);
    ASSERT_TRUE(killer->hasLastDestination);  // sent toward the item
    const Vector3 heardAt = killer->lastDestination;
    EXPECT_LT(Vector3::Distance(heardAt, item->transform()->position()), 0.2f);

    // Every round takes an item before dropping it, so the pickup clip is left out and only impact
    // sounds are counted.
    std::vector<Played> impact;
    for (const Played& p : PlayedClips())
      if (p.clip != "pickup") impact.push_back(p);
    if (c.volume == 0.0f) {
      EXPECT_TRUE(impact.empty());
    } else {
      ASSERT_EQ(impact.size(), 1u);
      EXPECT_NE(std::find(c.clips.begin(), c.clips.end(), impact[0].clip), c.clips.end()) << impact[0].clip;
      EXPECT_FLOAT_EQ(impact[0].volume, c.volume);
    }

    // The body must still be moving 0.9 s after the impact and be frozen by 1.05 s, which brackets
    // a settle time of about one second.
    const double hitAt = Time::timeAsDouble();
    while (Time::timeAsDouble() - hitAt < 0.9) world.Step();
    EXPECT_FALSE(item->body->isKinematic());
    while (Time::timeAsDouble() - hitAt < 1.05) world.Step();
    EXPECT_TRUE(item->body->isKinematic());
    // Later contacts are not heard again.
    EXPECT_EQ(killer->lastDestination, heardAt);

    // What follows clears the round away. The killer's state and destination are reset so that the
    // next alert comes from the next item, and the old one-shot sounds are destroyed so that they
    // are not counted again. The step lets the destruction take effect.
    if (killer->activeState) killer->activeState->set_enabled(false);
    killer->activeState = nullptr;
    killer->hasLastDestination = false;
    item->gameObject()->SetActive(false);
    for (auto& s : FindObjectsOfType<AudioSource>(false))
      if (s->gameObject()->name() == "One shot audio") Object::Destroy(s->gameObject());
    world.Step();
  }
}

// A quiet surface must not use up the one impact that alerts: the item stays armed, and a later
// hit on the noisy surface still counts.
TEST_F(ImpactTest, QuietSurfacePlaysTheQuietClipAndStaysArmed) {
  auto item = DropOnto(quiet, 0);
  Land(item);
  EXPECT_TRUE(item->impactArmed);
  EXPECT_TRUE(HasPlayed("quiet", 0.2f));
  EXPECT_FALSE(Heard());

  // Its first later impact on a noisy surface is heard.
  item->transform()->set_position(noisy->transform()->position() + Vector3(0, 0.5f, 0));
  // The body is freed again in case it was frozen after landing; otherwise it would hang where it
  // was put.
  item->body->set_isKinematic(false);
  for (int i = 0; i < 120 && item->impactArmed; ++i) world.Step();
  EXPECT_FALSE(item->impactArmed);
  EXPECT_TRUE(Heard());
}

TEST_F(ImpactTest, SilentImpactAlertsNobodyAndStaysArmed) {
  auto item = DropOnto(noisy, 0, /*silent=*/true);
  Land(item);
  EXPECT_TRUE(item->impactArmed);
  EXPECT_FALSE(Heard());
  // Nothing but the sound of taking the item may have played.
  for (const Played& p : PlayedClips()) EXPECT_EQ(p.clip, "pickup");
}

// The order of the slots is not the order of the rig's children: slot 1 shows child 23 and slot 9
// shows child 0. Reordering either side without the table would put the wrong view in the hand.
TEST_F(PickupTest, ViewSlotsComeFromTheRigChildrenByTable) {
  const std::vector<std::pair<int, int>> slotChild = {{0, 24},  {1, 23},  {2, 18},  {3, 19},  {4, 20},  {5, 17},
                                                       {6, 16},  {7, 21},  {8, 22},  {9, 0},   {10, 1},  {24, 15},
                                                       {25, 25}, {27, 27}, {29, 29}};
  for (auto [slot, child] : slotChild) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(HeldItemViews::slots[static_cast<size_t>(slot)]->name(), "child " + std::to_string(child));
  }
  world.Step();
  for (auto& v : HeldItemViews::slots) EXPECT_FALSE(v->activeSelf());  // hidden at start-up
}

TEST_F(PickupTest, ShowHeldWithAnEmptyTakeStateOnlyActivates) {
  auto bare = GameObject::Create("bare");  // no animator anywhere
  bare->SetActive(false);
  HeldItemViews::ShowHeld(bare, "");
  EXPECT_TRUE(bare->activeSelf());
}

// The first unavailable visit stores the layer and moves the object, and going back to state 0
// restores the stored layer. A second visit changes only the state value, because the layer has
// already been saved.
TEST_F(PickupTest, HoldStateMovesTheLayerOnlyOnTheFirstUnavailableVisit) {
  auto item = Item<InteractableItem>("prop", kArea);
  const int item_layer = LayerMask::NameToLayer("Item");
  const int unavailable = LayerMask::NameToLayer(InteractableItem::kUnavailableLayer);
  GameObject& go = *item->gameObject();
  item->SetHoldState(4, true);
  EXPECT_EQ(go.layer(), unavailable);
  EXPECT_EQ(item->savedLayer, item_layer);
  item->SetHoldState(0, true);
  EXPECT_EQ(go.layer(), item_layer);
  EXPECT_EQ(item->holdStateValue(), 0);
  item->SetHoldState(4, true);  // layerSaved: stays where it is
  EXPECT_EQ(go.layer(), item_layer);
  EXPECT_EQ(item->holdStateValue(), 4);

  auto kept = Item<InteractableItem>("kept", kArea);
  // With the flag false the object keeps its layer, yet the visit still counts as the first one,
  // so layerSaved is set.
  kept->SetHoldState(4, false);
  EXPECT_EQ(kept->gameObject()->layer(), item_layer);
  EXPECT_TRUE(kept->layerSaved);
}

// With both slots filled GetHeld prefers the pickup; the tool comes up only once the pickup is
// gone. The type test looks at both slots, which is why PickupView6 matches while the tool is not
// what GetHeld returns.
TEST_F(PickupTest, HandsTestSlotsByTypeAndTreatDestroyedObjectsAsEmpty) {
  auto a = Item<PickupView5>("A", kArea);
  auto tool = Item<PickupView6>("tool", kArea);
  EXPECT_FALSE(hands->IsHoldingAnything());
  EXPECT_FALSE(hands->IsHolding<PickupItem>());
  EXPECT_EQ(hands->GetHeld(), nullptr);
  hands->tool = tool;
  hands->heldPickup = a;
  EXPECT_EQ(hands->GetHeld(), a);
  EXPECT_TRUE(hands->IsHolding<PickupView>());  // a base class matches
  EXPECT_TRUE(hands->IsHolding<PickupView6>());
  EXPECT_FALSE(hands->IsHolding<PickupView7>());
  // Nobody clears the slot here: the reference to the destroyed object has to read as empty by
  // itself.
  Object::DestroyImmediate(a->gameObject());
  EXPECT_FALSE(hands->HasHeldItem());
  EXPECT_EQ(hands->GetHeld(), tool);
  Object::DestroyImmediate(tool->gameObject());
  EXPECT_FALSE(hands->IsHoldingAnything());
}

TEST_F(PickupTest, FamilyVariantsDetachOnceAndCanHideTheirView) {
  auto carrier = GameObject::Create("carrier");
  auto detaching = Item<PickupView13>("detaching", kArea);
  detaching->detachOnTake = true;
  // The item gets a parent so that taking it has something to detach from.
  detaching->transform()->SetParent(carrier->transform(), true);
  auto hidden = Item<PickupView25>("hidden", kArea);
  hidden->hideView = true;
  world.Step();

  detaching->Interact();
  EXPECT_EQ(detaching->transform()->parent(), nullptr);
  EXPECT_FALSE(detaching->stillAttached);
  EXPECT_TRUE(ActiveView(13));

  hidden->Interact();  // drops the first, takes this one without a view
  EXPECT_EQ(hands->heldPickup, hidden);
  // No slot at all may be lit: the first item's view went off when it was dropped, and the hidden
  // one shows none.
  for (auto& v : HeldItemViews::slots) EXPECT_FALSE(v->activeSelf());
}

// One item names a caption that exists and the other one that does not. The missing one leaves
// caption without a value and does not stop the item from starting.
TEST_F(PickupTest, CaptionIsResolvedAtStartOrLeftEmpty) {
  auto known = Item("known", kArea, "key");
  auto unknown = Item("unknown", kArea, "nothing");
  world.Step();
  ASSERT_TRUE(known->caption.has_value());
  EXPECT_EQ(known->caption->firstText, "key");
  EXPECT_FALSE(unknown->caption.has_value());
  EXPECT_EQ(known->holdStateValue(), 0);
}

}  // namespace
}  // namespace items_test
