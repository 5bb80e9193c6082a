// The raycast tool's shot at the killer's body parts, and carrying a part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "game/flow/unlock_switches.h"
#include "engine/anim/animation.h"
#include "engine/ui/text.h"
#include "game/items/ammo_pickup.h"
#include "game/items/carryable_object.h"
#include "game/items/hud_value_message.h"
#include "game/items/sequence_tool_item.h"
#include "game/items/drag_joint.h"
#include "game/items/raycast_tool_item.h"
#include "game/items/tool_shot.h"
#include "game/items/tool_use_relay.h"
#include "game/items/particle_sequence_item.h"
#include "game/items/tool_release_target.h"
#include "game/items/use_target_steps.h"
#include "game/threats/level_exit_sequence.h"
#include "game/threats/witnesses/watcher_npc.h"
#include "game/player/rigidbody_mouse_drag.h"
#include "game/threats/jump_scare.h"
#include "items_fixture.h"

namespace items_test {
namespace {

// A killer body part ahead of the eye, a wall behind it for the shove's ray, and the
// raycast tool lying beside the player.
class ToolsTest : public ItemsFixture {
 protected:
  // The base set-up runs first because library, camera and killer, used right below, are inherited
  // and not made here. The tool, effects and panel built here are shared: derived fixtures and
  // later cases hand the same references to further tools.
  void SetUp() override {
    ItemsFixture::SetUp();
    library->strikeClip = Clip("strike");
    unlock = GameObject::Create("Unlock")->AddComponent<UnlockSwitches>();
    shotSource = camera->AddComponent<AudioSource>();
    killer->gameObject()->AddComponent<RigidbodyMouseDrag>();
    flags = HintPanel();

    // The centre sits half a unit beyond kPartAhead because the box is one unit thick: centre at
    // 2.5, near face at 2.0, which is the distance the anchor check starts from. The wall at 10 is
    // 0.2 thick, so its face is at 9.9, well behind the part.
    part = Part("Arm", kEye + Vector3(0, 0, kPartAhead + 0.5f));
    wall = GameObject::Create("Wall");
    wall->transform()->set_position(kEye + Vector3(0, 0, 10.0f));
    wall->AddComponent<BoxCollider>()->set_size(Vector3(10.0f, 10.0f, 0.2f));
    wall->set_layer(LayerMask::NameToLayer("Blocking"));

    tool = Item<RaycastToolItem>("Tool", kArea + Vector3(1, 0.1f, 0));
    tool->toolFlags = flags;
    tool->muzzleEffect = GameObject::Create("Muzzle")->AddComponent<ParticleSystem>();
    // The two effects act as templates. A hit leaves a copy named "Hit A(Clone)" or "Hit
    // B(Clone)", so counting by the copy's name leaves these originals out.
    tool->hitEffectA = GameObject::Create("Hit A");
    tool->hitEffectB = GameObject::Create("Hit B");
  }

  // Tagged as the killer, with everything a part needs; one unit thick.
  Ref<CarryableObject> Part(const std::string& name, const Vector3& at, const Vector3& euler = Vector3()) {
    // Rotation, body, collider and joint are in place before CarryableObject is added, so the
    // component wakes with its final pose and its siblings present. The body starts kinematic and
    // without gravity, which keeps the part where it was put until a test turns physics on.
    auto go = GameObject::Create(name);
    go->transform()->set_localEulerAngles(euler);
    go->set_tag(ShotTags::kKiller);
    go->set_layer(LayerMask::NameToLayer("Item"));
    go->transform()->set_position(at);
    go->AddComponent<BoxCollider>()->set_size(Vector3(1.0f, 1.0f, 1.0f));
    auto rb = go->AddComponent<Rigidbody>();
    rb->set_isKinematic(true);
    rb->set_useGravity(false);
    go->AddComponent<DragJoint>();
    return go->AddComponent<CarryableObject>();
  }
  // Matches the whole name, so "Hit A" does not count towards "Hit A(Clone)". The result covers
  // copies left by earlier shots too; a test that shoots repeatedly has to compare counts from
  // before and after.
  static int Count(const std::string& name) {
    int n = 0;
    for (auto& t : FindObjectsOfType<Transform>())
      if (t->gameObject()->name() == name) ++n;
    return n;
  }

  static constexpr float kPartAhead = 2.0f;  // the near face
  Ref<UnlockSwitches> unlock;
  Ref<AudioSource> shotSource;
  Ref<HeldItemHintPanel> flags;
  Ref<CarryableObject> part;
  Ref<GameObject> wall;
  Ref<RaycastToolItem> tool;
};

// Follows one shot from the reload to the shove. The frame stepped first lets the new components
// start before they are used, and the reload comes before the shot because a plain tool starts out
// not ready.
TEST_F(ToolsTest, AShotWithThreeHitsKnocksOutOnceAndShovesThePartThreeTimes) {
  world.Step();
  tool->Reload();
  tool->Interact();
  ASSERT_EQ(hands->tool.get(), tool.get());
  EXPECT_TRUE(flags->flagB);
  EXPECT_TRUE(ActiveView(RaycastToolItem::kViewSlot));

  // The relay is created bare and is given no reference to the tool, so this also checks that a
  // use reaches the tool the player took with Interact above.
  GameObject::Create("Relay")->AddComponent<ToolUseRelay>()->UseTool();

  EXPECT_TRUE(killer->knockedOut);
  EXPECT_TRUE(JumpScare::instance->knockDownActive);
  EXPECT_EQ(Count("Hit A(Clone)"), ToolShot::kRays);
  EXPECT_EQ(Count("Hit B(Clone)"), 0);
  // The part's ragdoll is on and hangs on the shove's anchor, the reach past the hit.
  EXPECT_FALSE(part->body->isKinematic());
  auto drag = part->GetComponent<DragJoint>();
  ASSERT_TRUE(drag->joint);
  EXPECT_EQ(drag->joint->connectedBody().get(), part->body.get());
  const float anchorAhead = Vector3::Distance(drag->joint->transform()->position(), kEye);
  // The anchor is measured from the near face and not from the part's centre. Measuring from the
  // centre would put it half a unit further out, far beyond the 0.01 tolerance.
  EXPECT_NEAR(anchorAhead, kPartAhead + ToolShot::kShoveReach, 0.01f);

  ASSERT_TRUE(shotSource->clip());
  EXPECT_EQ(shotSource->clip()->name(), "strike");
  EXPECT_FLOAT_EQ(shotSource->volume(), ToolShot::kStrikeVolume);
  EXPECT_TRUE(shotSource->isPlaying());
  EXPECT_TRUE(tool->muzzleEffect->isPlaying());
  EXPECT_FALSE(tool->ready);

  // Not ready: a second use changes nothing.
  shotSource->Stop();
  // The source was stopped beforehand because the first shot's clip was still playing; otherwise a
  // silent second use could not be told from a second shot. The unchanged copy count shows that no
  // rays were answered either.
  tool->Use();
  EXPECT_FALSE(shotSource->isPlaying());
  EXPECT_EQ(Count("Hit A(Clone)"), ToolShot::kRays);
}

TEST_F(ToolsTest, EachTagGetsItsOwnAnswerFromTheShot) {
  library->particleUseClip = Clip("particles");
  // The part stands exactly where the targets below are placed. Left active, it could take the
  // rays and knock the killer out, which the loop checks has not happened.
  part->gameObject()->SetActive(false);
  struct Case {
    const char* name;
    std::string tag;
    // Copies expected from one shot. A target that answers with an effect gives one copy per ray,
    // hence kRays and not 1.
    int hitsA, hitsB;
  };
  // The two watcher rows share a tag and differ in the component: the tag without a WatcherNpc
  // gets no effect at all. Both surface tags answer with effect B, while the release and particle
  // targets react through their own components and leave no copies.
  const std::vector<Case> cases = {
      {"release target", ShotTags::kReleaseTarget, 0, 0},
      {"particle target", ShotTags::kParticle, 0, 0},
      {"watcher", ShotTags::kWatcher, ToolShot::kRays, 0},
      {"watcher without its component", ShotTags::kWatcher, 0, 0},
      {"surface", ShotTags::kSurface, 0, ToolShot::kRays},
      {"noisy surface", PickupItem::kNoisySurfaceTag, 0, ToolShot::kRays},
      {"anything else", "Untagged", 0, 0},
  };
  world.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = GameObject::Create(c.name);
    target->set_tag(c.tag);
    target->set_layer(LayerMask::NameToLayer("Item"));
    target->transform()->set_position(kEye + Vector3(0, 0, kPartAhead + 0.5f));
    target->AddComponent<BoxCollider>()->set_size(Vector3(1.0f, 1.0f, 1.0f));
    Ref<ToolReleaseTarget> release;
    Ref<ParticleSequenceItem> particles;
    Ref<WatcherNpc> watcher;
    if (c.tag == ShotTags::kReleaseTarget) {
      target->AddComponent<Rigidbody>()->set_isKinematic(true);
      release = target->AddComponent<ToolReleaseTarget>();
      release->linkedObject = GameObject::Create("Linked");
      release->linkedObject->set_layer(LayerMask::NameToLayer("Item"));
    } else if (c.tag == ShotTags::kParticle) {
      // The stages keep their local pose under the target. After the shot the first child must be
      // off and the second on, so the target needs its children before ParticleSequenceItem is
      // added.
      for (int i = 0; i < 3; ++i) GameObject::Create("Stage " + std::to_string(i))->transform()->SetParent(target->transform(), false);
      particles = target->AddComponent<ParticleSequenceItem>();
      particles->particles = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    } else if (std::string(c.name) == "watcher") {
      // Chosen by the case's name and not by its tag, since the row without the component carries
      // the same tag and must stay without it.
      watcher = target->AddComponent<WatcherNpc>();
    }
    world.Step();
    const int tasksBefore = LevelExitSequence::instance->taskCount;
    const int aBefore = Count("Hit A(Clone)"), bBefore = Count("Hit B(Clone)");
    // A shot uses up the readiness, so the shared tool is reloaded for each case. The task and
    // copy counts were taken just before, because earlier cases have already raised them.
    tool->Reload();
    tool->Use();
    EXPECT_EQ(Count("Hit A(Clone)") - aBefore, c.hitsA);
    EXPECT_EQ(Count("Hit B(Clone)") - bBefore, c.hitsB);
    EXPECT_FALSE(killer->knockedOut);
    if (release) {
      // Three rays, one release.
      EXPECT_TRUE(release->done);
      EXPECT_FALSE(release->ownBody->isKinematic());
      EXPECT_EQ(release->linkedObject->layer(), 0);
      EXPECT_EQ(LevelExitSequence::instance->taskCount, tasksBefore + 1);
      // The target disappears with a delay, so the loop runs game time on to 0.1 s past
      // kHideDelay. The task and the release itself are checked before this wait, as they must
      // happen at the shot.
      const float shotAt = Time::time();
      while (Time::time() < shotAt + UseTargetSteps::kHideDelay + 0.1f) world.Step();
      EXPECT_FALSE(target->activeSelf());
    }
    if (particles) {
      EXPECT_TRUE(particles->done);
      EXPECT_FALSE(particles->firstChild->activeSelf());
      EXPECT_TRUE(particles->secondChild->activeSelf());
      EXPECT_TRUE(particles->particles->isPlaying());
      EXPECT_TRUE(HasPlayed("particles", ParticleSequenceItem::kUseVolume));
    }
    if (watcher) {
      EXPECT_TRUE(watcher->alarmed);
    }
    // Clears the spot for the next case; a target left active would stand in the same place and
    // compete for the rays.
    target->SetActive(false);
  }
}

// A tool is ready from the start when it is unlimited or switchZero is set, and such a tool stays
// ready after firing. The plain one goes from not ready, through Reload, to a single shot and back
// to not ready.
TEST_F(ToolsTest, ReadinessFollowsTheUnlockSwitchAndUnlimited) {
  struct Case {
    const char* name;
    bool switchZero, unlimited;
    bool readyAtStart, readyAfterShot;
  };
  const std::vector<Case> cases = {
      {"plain", false, false, false, false},
      {"unlimited", false, true, true, true},
      {"unlocked", true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Item<RaycastToolItem>(std::string("Tool ") + c.name, kArea + Vector3(-1, 0.1f, 0));
    t->toolFlags = flags;
    t->muzzleEffect = tool->muzzleEffect;
    t->hitEffectA = tool->hitEffectA;
    t->hitEffectB = tool->hitEffectB;
    t->unlimited = c.unlimited;
    // Set before the tool's first frame, since its readiness is checked right after that frame.
    // Assigning it in each case also keeps one row's switch from carrying over to the next.
    unlock->switchZero = c.switchZero;
    world.Step();
    EXPECT_EQ(t->ready, c.readyAtStart);
    EXPECT_EQ(t->IsReadyToAct(), c.readyAtStart);
    t->Reload();
    t->Use();
    EXPECT_EQ(t->ready, c.readyAfterShot);
  }
}

TEST_F(ToolsTest, AShotWithoutTheJumpScareFailsLoudly) {
  world.Step();
  JumpScare::instance->gameObject()->SetActive(false);
  // The static pointer is cleared by hand as well as the object being switched off, so the shot at
  // the killer's part finds a null instance. The expected result is an exception, not a knock-out
  // that is silently skipped.
  JumpScare::instance = nullptr;
  tool->Reload();
  EXPECT_THROW(tool->Use(), NullReferenceException);
}

TEST_F(ToolsTest, ACarriedPartLeavesTheHandsTheFrameAfterTheKillerWakes) {
  world.Step();
  ASSERT_EQ(killer->carryables.size(), 1u);
  // The part can be taken only while the killer is knocked out, and the state follows a frame
  // later: Unavailable here, Available after the knock-out and one step.
  EXPECT_EQ(part->holdState, HoldState::Unavailable);
  killer->SetKnockedOut(true);
  world.Step();
  EXPECT_EQ(part->holdState, HoldState::Available);

  // Taking the part drops the held tool first.
  tool->Interact();
  part->Interact();
  EXPECT_FALSE(hands->HasHeldItem());
  EXPECT_EQ(hands->carried.get(), part.get());
  EXPECT_TRUE(killer->bodyDrag->dragHeld);
  EXPECT_TRUE(ActiveView(CarryableObject::kViewSlot));

  // Waking acts in two stages. The body turns kinematic at once, before any frame is stepped,
  // while the hands, the drag and the view are let go during the next frame.
  killer->SetKnockedOut(false);
  EXPECT_TRUE(part->body->isKinematic());
  world.Step();
  EXPECT_FALSE(hands->HasCarried());
  EXPECT_FALSE(killer->bodyDrag->dragHeld);
  for (int i = 0; i < HeldItemViews::kSlotCount; ++i) EXPECT_FALSE(ActiveView(i)) << i;
  EXPECT_EQ(part->holdState, HoldState::Unavailable);
}

TEST_F(ToolsTest, PhysicsOffPutsThePartBackToItsWakeUpPose) {
  auto other = Part("Leg", kArea + Vector3(5, 0, 0), Vector3(10, 0, 0));
  world.Step();
  other->SetPhysicsActive(true);
  EXPECT_EQ(other->body->collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
  EXPECT_TRUE(other->body->useGravity());
  // Differs from the starting pose (10, 0, 0) on all three axes, so the checks below would notice
  // an axis left unrestored. No frame is stepped here, which means SetPhysicsActive itself must
  // put the pose back.
  other->transform()->set_localEulerAngles(Vector3(0, 90, 90));
  other->SetPhysicsActive(false);
  EXPECT_EQ(other->body->collisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
  EXPECT_FALSE(other->body->useGravity());
  const Vector3 e = other->transform()->localEulerAngles();
  EXPECT_NEAR(e.x, 10.0f, 0.01f);
  EXPECT_NEAR(e.y, 0.0f, 0.01f);
  EXPECT_NEAR(e.z, 0.0f, 0.01f);
}

// The sequence tool and the ammunition beside it; the hint panel is the only one.
class SequenceToolTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    library->reloadClip = Clip("reload");
    hud = GameObject::Create("Hud")->AddComponent<HudValueMessage>();
    hud->messageText = GameObject::Create("Message")->AddComponent<Text>();
    // Its toolFlags is left unset here, and the first test expects it to equal flags after one
    // frame. The raycast tool from the base set-up stays in the scene, which the shared reload
    // test relies on.
    seq = Item<SequenceToolItem>("Sequence", kArea + Vector3(2, 0.1f, 0));
    seq->shotAnimation = seq->gameObject()->AddComponent<Animation>();
    seq->muzzleEffect = tool->muzzleEffect;
    seq->hitEffectA = tool->hitEffectA;
    seq->hitEffectB = tool->hitEffectB;
  }
  Ref<AmmoPickup> Ammo(const std::string& name) {
    return Item<AmmoPickup>(name, kArea + Vector3(3, 0.1f, 0));
  }
  Ref<HudValueMessage> hud;
  Ref<SequenceToolItem> seq;
};

TEST_F(SequenceToolTest, TwoAmmunitionPickupsGiveTwoShotsAndTheKnockOutMessage) {
  std::vector<Ref<AmmoPickup>> ammo = {Ammo("Ammo 1"), Ammo("Ammo 2"), Ammo("Ammo 3")};
  world.Step();
  EXPECT_FALSE(seq->ready());
  EXPECT_EQ(seq->toolFlags.get(), flags.get());
  seq->Interact();
  EXPECT_TRUE(flags->flagC);
  ASSERT_EQ(hands->tool.get(), seq.get());
  // Pickups are used up until the tool has two shots; the third is left lying.
  world.Step(3);
  EXPECT_EQ(seq->ammo, AmmoPickup::kFullAmmo);
  EXPECT_TRUE(seq->ready());
  EXPECT_FALSE(ammo[0]->gameObject()->activeSelf());
  EXPECT_FALSE(ammo[1]->gameObject()->activeSelf());
  EXPECT_TRUE(ammo[2]->gameObject()->activeSelf());
  EXPECT_TRUE(HasPlayed("reload", AmmoPickup::kReloadVolume));

  // A whole number of seconds is shown without decimals, so 12.0 must appear as "12" between the
  // prefix and the suffix.
  killer->knockOutTime = 12.0f;
  seq->Use();
  EXPECT_TRUE(killer->knockedOut);
  EXPECT_EQ(hud->messageText->text(), std::string(HudValueMessage::kPrefix) + "12" + HudValueMessage::kSuffix);
  EXPECT_EQ(seq->ammo, 1);
  EXPECT_TRUE(seq->ready());
  // The killer is already down, yet the shot still costs one round: 2 to 1 with the first use, 1
  // to 0 with this one, and readiness ends at 0.
  seq->Use();
  EXPECT_EQ(seq->ammo, 0);
  EXPECT_FALSE(seq->ready());
}

TEST_F(SequenceToolTest, OnePickupReloadsEveryTakenTool) {
  auto ammo = Ammo("Ammo");
  world.Step();
  // The flags stand for taken tools: Interact raises flagB for the raycast tool and flagC for the
  // sequence tool. Setting them directly and calling Consume without a further frame shows that
  // one pickup serves both, even with neither in the hands.
  flags->flagB = true;
  flags->flagC = true;
  ammo->Consume();
  EXPECT_TRUE(tool->ready);
  EXPECT_EQ(seq->ammo, 1);
  EXPECT_TRUE(seq->ready());
  EXPECT_FALSE(ammo->gameObject()->activeSelf());
}

}  // namespace
}  // namespace items_test
