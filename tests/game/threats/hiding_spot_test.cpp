// Hiding spots in the killer's test level: the toggle and its door collider, the gated
// box resize, the doorway, the carving delay, waking the killer and the killer's visit.
#include "game/threats/hiding_spot.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "game/flow/language_selector.h"
#include "game/items/scene_flag.h"
#include "game/threats/killer_state.h"
#include "killer_level_fixture.h"

namespace {

using namespace engine;
using game::HidingSpot;

// MakeSpot points animator and box at the spot built last, so after a second call StateParameter
// and box no longer describe the first one. The gate is made once per test and shared by all its
// spots.
class HidingSpotTest : public testing_support::KillerLevelTest {
 protected:
  void SetUp() override {
    KillerLevelTest::SetUp();
    if (HasFatalFailure()) return;
    // These two objects must exist before MakeSpot is called, since it hands the gate to the spot
    // and wakes it at once.
    GameObject::Create("Language")->AddComponent<game::LanguageSelector>();
    gate = GameObject::Create("Gate")->AddComponent<game::SceneFlag>();
  }

  // A wardrobe (the animator) with its door (the spot); `configure` runs before wake-up.
  Ref<HidingSpot> MakeSpot(const std::function<void(HidingSpot&)>& configure = {}) {
    auto wardrobe = GameObject::Create("Wardrobe");
    wardrobe->transform()->set_position(Vector3(3, 0, 3));
    animator = wardrobe->AddComponent<Animator>();
    auto controller = AnimatorController::Create("Wardrobe");
    controller->AddParameter("State", AnimatorControllerParameterType::Int);
    controller->AddState("Idle", 1.0f, true);
    animator->set_runtimeAnimatorController(controller);
    auto door = GameObject::Create("Door");
    door->set_tag(game::KillerAI::kHidingSpotTag);
    // The door is built while inactive, so its components wake together at SetActive(true), with
    // the collider, the obstacle and the spot's references already in place.
    door->SetActive(false);
    door->transform()->SetParent(wardrobe->transform(), false);
    door->AddComponent<BoxCollider>();
    box = GameObject::Create("Inner Box")->AddComponent<BoxCollider>();
    box->set_size(Vector3(1, 2, 1));
    door->AddComponent<NavMeshObstacle>();
    auto spot = door->AddComponent<HidingSpot>();
    spot->resizedBox = box;
    spot->gate = gate;
    spot->openBoxSize = Vector3(0.2f, 2, 0.2f);
    spot->openBoxCenter = Vector3(0, 1, 0);
    spot->closedVisual = GameObject::Create("Closed");
    spot->openVisual = GameObject::Create("Open");
    spot->openVisual->SetActive(false);
    if (configure) configure(*spot);
    door->SetActive(true);
    // One frame passes before the spot is handed back, so a test sees it after its first update
    // and not half started.
    world.Step(1);
    return spot;
  }
  bool DoorPassable(const Ref<HidingSpot>& s) const { return s->GetComponent<BoxCollider>()->isTrigger(); }
  int StateParameter() const { return animator->GetInteger("State"); }
  // The half rounds to the nearest frame at 60 a second. A product that lands just under a whole
  // number, such as 0.95 * 60, still gives 57 steps and not 56.
  void RunFor(float seconds) { world.Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  Ref<game::SceneFlag> gate;
  Ref<Animator> animator;
  Ref<BoxCollider> box;
};

TEST_F(HidingSpotTest, TheToggleSwitchesDoorStateAndTheBoxOnlyWhileTheGateIsOpen) {
  // Each pass builds a new wardrobe, door and box, so nothing the open-gate pass did to the box
  // can leak into the shut-gate pass.
  for (bool gateOpen : {true, false}) {
    SCOPED_TRACE(gateOpen);
    gate->flag = gateOpen;
    auto spot = MakeSpot([](HidingSpot& s) { s.resizeBox = true; });
    EXPECT_FALSE(spot->open);
    EXPECT_FALSE(DoorPassable(spot));
    EXPECT_EQ(spot->holdStateValue(), 0);

    spot->Interact();
    EXPECT_TRUE(spot->open);
    EXPECT_TRUE(DoorPassable(spot));
    EXPECT_EQ(StateParameter(), 1);
    // A shut gate holds back just the box and the two visuals. The open flag, the passable door
    // and the State parameter change in both passes.
    EXPECT_EQ(box->size(), gateOpen ? Vector3(0.2f, 2, 0.2f) : Vector3(1, 2, 1));
    EXPECT_EQ(spot->openVisual->activeSelf(), gateOpen);
    EXPECT_EQ(spot->closedVisual->activeSelf(), !gateOpen);

    spot->Interact();
    EXPECT_FALSE(spot->open);
    EXPECT_EQ(StateParameter(), 0);
    // Closing must give back the size and centre the box had before opening, here (1, 2, 1) about
    // the origin. In the shut-gate pass they never changed, so the same checks hold.
    EXPECT_EQ(box->size(), Vector3(1, 2, 1));
    EXPECT_EQ(box->center(), Vector3(0, 0, 0));
    EXPECT_TRUE(spot->closedVisual->activeSelf());
    EXPECT_FALSE(spot->openVisual->activeSelf());
  }
}

TEST_F(HidingSpotTest, AResizeWithoutAGateIsReportedAndTheSpotStillOpens) {
  auto spot = MakeSpot([](HidingSpot& s) {
    s.resizeBox = true;
    s.gate = nullptr;
  });
  // The error is expected before Open is called, so it has to come from waking or the first frame
  // and not from using the spot.
  EXPECT_TRUE(Log::Contains(LogType::Error, "gate"));
  spot->Open();
  EXPECT_TRUE(spot->open);
  EXPECT_EQ(box->size(), Vector3(1, 2, 1));
}

TEST_F(HidingSpotTest, AfterClosingTheDoorStaysPassableUntilThePlayerLeavesTheDoorway) {
  auto spot = MakeSpot([](HidingSpot& s) { s.startsClosed = false; });
  EXPECT_TRUE(spot->open);
  EXPECT_TRUE(DoorPassable(spot));
  Collider& playerCollider = *player->GetComponent<Collider>();
  // The trigger events are called by hand, so the test decides when the player counts as standing
  // in the doorway without moving anyone there.
  spot->OnTriggerEnter(playerCollider);
  spot->Interact();
  EXPECT_FALSE(spot->open);
  spot->SolidifyIfClear();
  EXPECT_TRUE(DoorPassable(spot));
  // With the spot already closed, leaving is enough to make the door solid. No further
  // SolidifyIfClear call is needed.
  spot->OnTriggerExit(playerCollider);
  EXPECT_FALSE(DoorPassable(spot));

  // Left while open, the door stays open; SolidifyIfClear then closes the way.
  spot->Interact();
  spot->OnTriggerEnter(playerCollider);
  spot->OnTriggerExit(playerCollider);
  EXPECT_TRUE(DoorPassable(spot));
  spot->Interact();
  spot->SolidifyIfClear();
  EXPECT_FALSE(DoorPassable(spot));
}

TEST_F(HidingSpotTest, CarvingStartsOneSecondAfterOpeningAndStopsTheFrameItCloses) {
  auto spot = MakeSpot([](HidingSpot& s) { s.useObstacle = true; });
  spot->Open();
  // 57 frames bring the clock to 0.95 s after opening, and 6 more bring it to 1.05 s, so the two
  // checks sit on either side of the one second delay.
  RunFor(0.95f);
  EXPECT_FALSE(spot->carving());
  RunFor(0.1f);
  EXPECT_TRUE(spot->carving());
  spot->Interact();
  EXPECT_FALSE(spot->carving());

  // Closed again within the second: the pending carve never lands.
  spot->Open();
  RunFor(0.5f);
  spot->Close();
  // By now 1.5 s have passed since the opening, so a carve that closing had failed to cancel would
  // show.
  RunFor(1.0f);
  EXPECT_FALSE(spot->carving());

  auto plain = MakeSpot();
  plain->Open();
  RunFor(1.5f);
  EXPECT_FALSE(plain->carving());
}

TEST_F(HidingSpotTest, AWakeKillerSpotOpenedInTheFirst40SecondsStartsThePatrol) {
  // The plain spot first: once woken, the killer stays on patrol.
  for (bool wake : {false, true}) {
    SCOPED_TRACE(wake);
    auto spot = MakeSpot([wake](HidingSpot& s) { s.wakeKiller = wake; });
    // Both passes together take about 4 s, far short of the 40 s wait for the first patrol. With
    // patrolArmed still true, a patrol seen after Open can only have been started by the spot.
    RunFor(2.0f);
    ASSERT_TRUE(killer->patrolArmed);
    spot->Open();
    world.Step(1);
    EXPECT_EQ(killer->activeState == killer->patrolState, wake);
  }
}

TEST_F(HidingSpotTest, TheKillerOpensAClosedSpotAndPausesButLeavesAnOpenOne) {
  auto spot = MakeSpot();
  auto agent = killer->GetComponent<NavMeshAgent>();
  Collider& door = *spot->GetComponent<Collider>();
  killer->InspectHidingSpot(door);
  EXPECT_TRUE(spot->open);
  EXPECT_TRUE(agent->isStopped());
  // The pause grows with the agent's speed: 1.5 would give 0.6.
  EXPECT_FLOAT_EQ(killer->pauseTime, agent->speed() * 0.4f);

  spot->Close();
  spot->Open();
  // This visit meets a spot that is already open. If inspecting merely toggled the door, it would
  // shut here.
  killer->InspectHidingSpot(door);
  EXPECT_TRUE(spot->open);
}

}  // namespace
