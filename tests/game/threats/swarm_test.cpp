// Swarm areas and their flyers: paced member counts, frame groups, the draw order of
// targets and centre moves, and the perch spots with their disturber.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/threats/swarm/perch_group.h"
#include "game/threats/swarm/swarm_area.h"
#include "game/threats/swarm/swarm_flyer.h"
#include "engine/data/resources.h"
#include "support/game_data.h"
#include "support/log_problems.h"

namespace {

using namespace engine;
using namespace game;
using testing_support::LogProblems;

// The shipped flyer prefab, whose model has the three animations.
Ref<SwarmFlyer> FlyerPrefab() {
  // This is the component on the prefab itself, which the area uses as the pattern for its
  // members. A failed load throws here and does not leave an empty reference.
  return Resources::LoadPrefabOrThrow("SwarmFlyer")->GetComponent<SwarmFlyer>();
}

// Members are built in declaration order, so the world and the game data exist before the
// constructor body creates the area and loads the prefab. They also outlive the area reference.
struct Swarm {
  World world;
  testing_support::GameData data;
  Ref<SwarmArea> area;

  explicit Swarm(int members, int divisor = 1) {
    area = GameObject::Create("Area")->AddComponent<SwarmArea>();
    area->flyerPrefab = FlyerPrefab();
    area->memberCount = members;
    area->updateDivisor = divisor;
    // With an interval of 0 the centre holds still between steps, and the exact coordinates in the
    // draw order test depend on that.
    area->centerMoveInterval = 0;
    area->descendChance = 0;  // descending flyers cannot perch
  }
};

TEST(SwarmArea, LoweringTheCountRemovesOneMemberPerFrameNewestFirst) {
  Swarm s(250);
  // The first step fills the area to its full count at once. The pace of one member a frame
  // applies to later changes.
  s.world.Step();
  ASSERT_EQ(s.area->members.size(), 250u);
  // A copy of the references, because members shrinks below. A reference to a destroyed flyer
  // tests false, which shows exactly who was removed.
  std::vector<Ref<SwarmFlyer>> made = s.area->members;
  s.area->memberCount = 0;
  for (int frame = 1; frame <= 250; ++frame) {
    s.world.Step();
    // Frame 1 leaves 249 members: index 249 is gone and 248 still flies. Frame 250 leaves none.
    ASSERT_EQ(s.area->members.size(), static_cast<size_t>(250 - frame));
    // The newest is gone by the end of its frame; the one made before it still flies.
    EXPECT_FALSE(made[static_cast<size_t>(250 - frame)]);
    // On the last frame no older member is left, and 249 - 250 would wrap round to a huge index.
    if (frame < 250) {
      EXPECT_TRUE(made[static_cast<size_t>(249 - frame)]);
    }
  }
  EXPECT_EQ(s.area->activeCount, 0);
  EXPECT_EQ(LogProblems(), "");
}

TEST(SwarmArea, ANegativeCountNeitherAddsNorRemoves) {
  Swarm s(3);
  s.world.Step();
  // A negative count is not read as zero, which would take one member away in each of the five
  // frames.
  s.area->memberCount = -1;
  s.world.Step(5);
  EXPECT_EQ(s.area->members.size(), 3u);
  // Raising it again adds one a frame.
  s.area->memberCount = 5;
  // The target is 5, but one step brings the three members only to 4.
  s.world.Step();
  EXPECT_EQ(s.area->members.size(), 4u);
}

TEST(SwarmArea, UpdateDivisorThreeSpreadsFlyersOverGroupsOneAndTwo) {
  // A leftover value from another world would shift the group numbers, so a stale 7 is planted to
  // show that the new world resets it.
  SwarmFlyer::groupCounter = 7;  // a new world starts it again at 0
  Swarm s(6, 3);
  s.world.Step(2);
  std::vector<int> groups;
  for (auto& m : s.area->members) groups.push_back(m->updateGroup);
  // With divisor 3 the groups alternate between 1 and 2, so no flyer belongs to group 0.
  EXPECT_EQ(groups, (std::vector<int>{1, 2, 1, 2, 1, 2}));

  // Frame by frame: which flyers moved, and the delta they moved by.
  for (int frame = 0; frame < 6; ++frame) {
    std::vector<Vector3> before;
    for (auto& m : s.area->members) before.push_back(m->transform()->position());
    s.world.Step();
    // Read after the step, so it names the group that step served. A flyer outside it must keep
    // its exact position.
    const int group = s.area->currentGroup;
    // A flyer does not move on every frame, so its delta is scaled by the divisor to keep its
    // speed. A frame of 1/60 s would give 0.05 s.
    EXPECT_FLOAT_EQ(s.area->frameDelta, 3 * static_cast<float>(s.world.frameDelta()));
    for (size_t i = 0; i < before.size(); ++i) {
      const bool moved = s.area->members[i]->transform()->position() != before[i];
      EXPECT_EQ(moved, s.area->members[i]->updateGroup == group) << "frame " << frame << " flyer " << i;
    }
  }
}

TEST(SwarmArea, NoActiveMemberKeepsTheDeltaAndTheGroupCursor) {
  Swarm s(0, 3);
  s.world.Step(4);
  // A cursor running from 0 through three groups would stand at 1 after four steps; 0 shows that
  // it waited for a member.
  EXPECT_EQ(s.area->currentGroup, 0);
  EXPECT_EQ(s.area->frameDelta, 0);
}

TEST(SwarmFlyer, TargetsDrawXThenZThenYAndTheCentreMoveIgnoresTheOffset) {
  Swarm s(0);
  s.area->transform()->set_position(Vector3(100, 0, 0));
  s.area->centerOffset = Vector3(0, 50, 0);
  s.area->areaHalfExtents = Vector3(1, 2, 3);
  s.area->roamExtents = Vector3(10, 20, -1);  // z becomes 10
  s.world.Step();
  // At start the centre is the area's position plus the offset.
  EXPECT_EQ(s.area->center, Vector3(100, 50, 0));
  {
    // The inner block ends this script of draws before the second one is set up, so the steps
    // between them draw normally.
    ScriptedRandom r;
    for (double v : {1.0, 2.0, 3.0}) r.Queue(v);
    s.area->MoveCenter();
    ASSERT_EQ(r.calls().size(), 3u);
    EXPECT_EQ(r.calls()[1].max, 10);  // z's range, after the -1 was replaced by x
    // The draws 1, 2, 3 go to x, z, y and are added to the area's position (100, 0, 0), giving
    // (101, 3, 2). With the offset, y would be 53.
    EXPECT_EQ(s.area->center, Vector3(101, 3, 2));
  }
  s.area->memberCount = 1;
  s.world.Step(2);
  Ref<SwarmFlyer> f = s.area->members.at(0);
  ScriptedRandom r;
  for (double v : {0.5, 3.0, -2.0}) r.Queue(v);
  // Targets are drawn round the moved centre (101, 3, 2): x is 101 + 0.5, z is 2 + 3 and y is 3 -
  // 2.
  EXPECT_EQ(f->RandomTarget(), Vector3(101.5f, 1.0f, 5.0f));
}

TEST(SwarmFlyer, TheFirstDecisionFliesAndADescendIsFollowedByAFly) {
  Swarm s(1);
  // Set after the constructor's 0 and before the first step. A chance of 1 makes a descent certain
  // wherever one is allowed, so a flight below comes from the order of decisions and not from
  // luck.
  s.area->descendChance = 1;  // after the first decision
  s.world.Step(2);
  Ref<SwarmFlyer> f = s.area->members.at(0);
  EXPECT_FALSE(f->descending);  // Fly cleared the starting flag
  EXPECT_FALSE(f->gliding);
  f->Decide();
  EXPECT_TRUE(f->descending);
  // The chance is still 1, yet a flyer that is descending must fly next.
  f->Decide();
  EXPECT_FALSE(f->descending);
}

TEST(SwarmFlyer, ADecisionCancelsEveryPendingDecisionOfItsFlyer) {
  Swarm s(2);
  s.world.Step();
  Ref<SwarmFlyer> a = s.area->members.at(0), b = s.area->members.at(1);
  // Three calls pend under one name, so cancelling just one would leave a still invoking. The
  // other flyer's call must survive.
  for (int i = 0; i < 3; ++i) a->Invoke(SwarmFlyer::kDecide, 5);
  b->Invoke(SwarmFlyer::kDecide, 5);
  a->Decide();
  EXPECT_FALSE(a->IsInvoking(SwarmFlyer::kDecide));
  EXPECT_TRUE(b->IsInvoking(SwarmFlyer::kDecide));
}

// ---- perch spots ---------------------------------------------------------------------

struct Perches {
  // Declared first, so its world exists before any group is added. It starts with no flyers; tests
  // raise the count when they need them.
  Swarm swarm{0};
  std::vector<Ref<PerchGroup>> groups;

  // Spots are children of the group, 1 apart along its x axis: ten spots at the origin stand at x
  // 0 to 9. The disturber's index counts these children.
  Ref<PerchGroup> AddGroup(int spots, const Vector3& at) {
    Ref<GameObject> g = GameObject::Create("Group " + std::to_string(groups.size()));
    g->transform()->set_position(at);
    Ref<PerchGroup> group = g->AddComponent<PerchGroup>();
    group->area = swarm.area;
    group->landingWait = Vector2(0, 0);  // only by hand
    // With no perch time a landed flyer stays until a test or the disturber releases it.
    group->perchTime = Vector2(0, 0);
    for (int i = 0; i < spots; ++i) {
      Ref<GameObject> spot = GameObject::Create("Spot " + std::to_string(i));
      spot->transform()->SetParent(g->transform());
      spot->transform()->set_localPosition(Vector3(static_cast<float>(i), 0, 0));
      spot->AddComponent<PerchSpot>();
    }
    groups.push_back(group);
    return group;
  }
};

TEST(PerchDisturber, ReleasesAGroupWithinItsRadiusAndSkipsAGroupWithNobodyPerched) {
  Perches p;
  Ref<PerchGroup> group = p.AddGroup(1, Vector3(0, 0, 0));
  p.swarm.area->memberCount = 1;
  p.swarm.world.Step(2);
  Ref<GameObject> player = GameObject::Create("Player");
  player->transform()->set_position(Vector3(1.5f, 0, 0));
  Ref<PerchDisturber> disturber = player->AddComponent<PerchDisturber>();
  // Disabled while the group list is filled, so its checks begin with the list complete.
  disturber->set_enabled(false);
  disturber->groups = {group};
  disturber->set_enabled(true);

  // Nobody perched: checks run, nothing is released.
  Ref<PerchSpot> spot = group->Spots().at(0);
  p.swarm.world.Step(30);
  EXPECT_FALSE(spot->IsInvoking("Release"));

  spot->LandInstantly();
  ASSERT_TRUE(spot->flyer);
  EXPECT_EQ(group->perchedCount, 1);
  // Out of reach: the flyer stays.
  player->transform()->set_position(Vector3(2.5f, 0, 0));
  p.swarm.world.Step(12);
  EXPECT_TRUE(spot->flyer);
  EXPECT_FALSE(spot->IsInvoking("Release"));
  // Within 2: the whole group is sent up within a second.
  player->transform()->set_position(Vector3(1.5f, 0, 0));
  p.swarm.world.Step(12);
  // The release delay is random, so after these frames the call may be pending or may already have
  // run. Either proves that the check reached the group.
  EXPECT_TRUE(spot->IsInvoking("Release") || !spot->flyer);
  p.swarm.world.Step(70);  // the release delay is at most 1 s
  EXPECT_FALSE(spot->flyer);
  EXPECT_EQ(group->perchedCount, 0);
  EXPECT_EQ(LogProblems(), "");
}

TEST(PerchDisturber, ScansGroupsOfTenAndOneWithStepThreeForAMinuteWithoutError) {
  Perches p;
  Ref<PerchGroup> big = p.AddGroup(10, Vector3(0, 0, 0));
  Ref<PerchGroup> small = p.AddGroup(1, Vector3(0, 0, 20));
  p.swarm.area->memberCount = 11;
  // The count rises from 0 by one member a frame, so eleven flyers need eleven frames; the twelfth
  // is spare.
  p.swarm.world.Step(12);
  for (auto& spot : big->Spots()) spot->LandInstantly();
  small->Spots().at(0)->LandInstantly();
  ASSERT_EQ(big->perchedCount, 10);
  ASSERT_EQ(small->perchedCount, 1);

  Ref<GameObject> player = GameObject::Create("Player");
  player->transform()->set_position(Vector3(0, 100, 0));  // out of reach: spots stay held
  Ref<PerchDisturber> d = player->AddComponent<PerchDisturber>();
  d->set_enabled(false);
  d->groups = {big, small};
  // Group sizes 10 and 1 are not multiples of 3, so the cursor must handle a step that overshoots
  // the end of a group.
  d->step = 3;
  d->set_enabled(true);
  std::vector<std::pair<int, int>> cursor;
  for (int i = 0; i < 60 * 60; ++i) {
    p.swarm.world.Step();
    // Checked after each frame, because the index must fit the group it now points at: 3 is valid
    // in the large group but out of range in the small one.
    ASSERT_LT(d->spotIndex, d->groups[static_cast<size_t>(d->groupIndex)]->transform()->childCount());
    cursor.emplace_back(d->groupIndex, d->spotIndex);
  }
  // A check still pending after the whole run shows that the chain kept rescheduling itself.
  EXPECT_TRUE(d->IsInvoking("Check"));
  EXPECT_EQ(LogProblems(), "");
  // The chain visited both groups.
  bool sawSmall = false;
  for (auto& [g, s] : cursor) sawSmall |= g == 1;
  EXPECT_TRUE(sawSmall);
}

TEST(PerchSpot, AReleasedFlyerClimbsTenAboveTheSpotAtTheMaximumAnimationSpeed) {
  Perches p;
  Ref<PerchGroup> group = p.AddGroup(1, Vector3(0, 3, 0));
  p.swarm.area->memberCount = 1;
  p.swarm.world.Step(2);
  Ref<PerchSpot> spot = group->Spots().at(0);
  spot->LandInstantly();
  // Taken before the release, which clears the spot's own reference.
  Ref<SwarmFlyer> f = spot->flyer;
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->perched);
  EXPECT_EQ(f->transform()->position(), spot->transform()->position() + f->perchOffset);
  spot->Release();
  EXPECT_FALSE(spot->flyer);
  EXPECT_FALSE(f->perched);
  // The spot stands at y 3, so the climb target is 3 + 10 = 13.
  EXPECT_FLOAT_EQ(f->target.y, 13);
  for (auto& state : f->ModelAnimation()->states()) EXPECT_EQ(state->speed(), p.swarm.area->maxAnimationSpeed);
  // A second release finds nobody and does nothing.
  spot->Release();
  // The count must stay at 0 and not drop to -1 on the repeated release.
  EXPECT_EQ(group->perchedCount, 0);
}

}  // namespace
