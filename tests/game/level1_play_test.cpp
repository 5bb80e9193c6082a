// The first levels as a player meets them, driven by scripted keys: the way along the
// walls, the computer in the corner, and the items the player takes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/cursor.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "game/desktop/shell/screen_focus_interaction.h"
#include "game/items/held_item_views.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/player/first_person_motor.h"
#include "support/game_data.h"

using namespace engine;

namespace {

class LevelPlay : public ::testing::Test {
 protected:
  LevelPlay() { Log::Clear(); }

  void Load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow(scene, &error)) << error;
    player = GameObject::Find("Player");
    ASSERT_TRUE(player);
    motor = player->GetComponent<game::FirstPersonMotor>();
    // The killer hunts the player; these walks are about the level, not the chase.
    if (Ref<GameObject> killer = GameObject::Find("Killer")) killer->SetActive(false);
  }
  void Play(const std::string& script) {
    InputService::Current()->PlayScript(ParseInputScript(script, "test script"));
  }
  Vector3 At() const { return player->transform()->position(); }
  // Runs to unscaled time `t`, calling `each` after every frame.
  template <class F>
  void RunTo(double t, F each) {
    while (Time::unscaledTimeAsDouble() < t - 1e-9) {
      world_.Step();
      each();
    }
  }
  void RunTo(double t) {
    RunTo(t, [] {});
  }

  World world_{WorldOptions{1.0 / 60.0, 0}};
  testing_support::GameData data_;
  Ref<GameObject> player;
  Ref<game::FirstPersonMotor> motor;
};

// The floor spans -15 to 15 on x and z; the player's body has a radius of 0.5.
constexpr float kEdge = 15.0f;
constexpr float kReach = 14.5f;

struct BorderLeg {
  double until;
  float x, z;  // where the leg ends, against the walls
};

class BorderWalk : public LevelPlay, public ::testing::WithParamInterface<const char*> {};

// Runs round the floor along the walls, jumping on one side, then once more round three
// sides with the wall on one hand and the keys pushing into it: the body stays on the
// floor and inside the walls.
TEST_P(BorderWalk, NoWalkAlongTheWallsLeavesTheLevel) {
  Load(GetParam());
  Play(R"(0.2 key down LeftShift
0.2 key down D
1.5 key up D
1.5 key down W
3.5 key up W
3.5 key down A
7.0 key up A
7.0 key down S
7.0 key down Space
10.5 key up S
10.5 key up Space
10.5 key down D
14.0 key down W
18.0 key up D
18.0 key down A
22.0 key up W
22.0 key down S
26.0 key up S
26.0 key up A
26.0 key up LeftShift)");
  const std::vector<BorderLeg> legs = {{1.5, kReach, 0.0f},      {3.5, kReach, kReach},   {7.0, -kReach, kReach},
                                       {10.5, -kReach, -kReach}, {14.0, kReach, -kReach}, {18.0, kReach, kReach},
                                       {22.0, -kReach, kReach},  {26.0, -kReach, -kReach}};
  float lowest = At().y;
  std::string escape;
  for (const BorderLeg& leg : legs) {
    RunTo(leg.until, [&] {
      const Vector3 p = At();
      lowest = std::fmin(lowest, p.y);
      if (escape.empty() && (std::fabs(p.x) > kEdge || std::fabs(p.z) > kEdge))
        escape = "at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + "), t=" + std::to_string(Time::unscaledTime());
    });
    ASSERT_EQ(escape, "") << "left the floor";
    const Vector3 p = At();
    // A leg that ends anywhere else has been stopped by something other than the walls.
    EXPECT_NEAR(p.x, leg.x, 0.3f) << "leg ending at t=" << leg.until;
    EXPECT_NEAR(p.z, leg.z, 0.3f) << "leg ending at t=" << leg.until;
  }
  EXPECT_GT(lowest, 0.5f);  // never fell through or off the floor
}

INSTANTIATE_TEST_SUITE_P(Levels, BorderWalk, ::testing::Values("Level1", "Level2"));

std::string Errors() {
  std::string out;
  for (const auto& r : Log::records())
    if (r.type == LogType::Error) out += r.text + "\n";
  return out;
}

// The shipped visit to the computer: walk there, E, try to walk at the desktop, Escape,
// walk off and back, the same again, then walk on. At the desktop the body stays put and
// the pointer is free; back in the room the player walks again, every time.
TEST_F(LevelPlay, TheComputerGivesThePlayerBackAfterEveryVisit) {
  Load("Level1");
  Ref<game::ScreenFocusInteraction> focus = GameObject::Find("Computer")->GetComponent<game::ScreenFocusInteraction>();
  ASSERT_TRUE(focus && motor);
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/level1_computer.txt"));

  struct Visit {
    double sit, tried, back, walkedOff, returned;
  };
  const Visit visits[] = {{7.6, 8.45, 10.0, 11.05, 12.3}, {13.6, 14.45, 16.0, 0.0, 0.0}};
  for (const Visit& v : visits) {
    SCOPED_TRACE("visit at t=" + std::to_string(v.sit));
    RunTo(v.sit);
    ASSERT_TRUE(focus->isViewing);
    EXPECT_FALSE(motor->enabled());
    EXPECT_TRUE(Cursor::visible());
    const Vector3 seated = At();
    RunTo(v.tried);  // a movement key held at the desktop
    EXPECT_LT(Vector3::Distance(At(), seated), 0.01f);
    RunTo(v.back);   // Escape, and the camera is back
    EXPECT_FALSE(focus->isViewing);
    EXPECT_TRUE(focus->playerInRange);
    EXPECT_TRUE(motor->enabled());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    if (v.walkedOff == 0.0) break;
    RunTo(v.walkedOff);
    EXPECT_GT(At().x, seated.x + 5.0f);
    EXPECT_FALSE(focus->playerInRange);
    RunTo(v.returned);
    EXPECT_TRUE(focus->playerInRange);
    EXPECT_FALSE(focus->isViewing);
  }
  const Vector3 before = At();
  RunTo(17.0);
  EXPECT_NEAR(At().z, before.z + 3.0f, 0.1f);  // walks forward again
  EXPECT_EQ(Errors(), "");
}

std::string AnimatorWarnings() {
  std::string out;
  for (const auto& r : Log::records())
    if (r.type != LogType::Info && r.text.find("Animator") != std::string::npos) out += r.text + "\n";
  return out;
}

template <class View>
std::pair<int, std::string> SlotAndState() {
  Ref<GameObject> probe = GameObject::Create("probe");
  probe->SetActive(false);
  Ref<View> v = probe->AddComponent<View>();
  std::pair<int, std::string> out{v->viewSlot(), v->takeState()};
  Object::DestroyImmediate(probe);
  return out;
}

// Taking the cup in front of the start plays its view's take animation; and every view
// that a pickup shows has the take state that pickup plays.
TEST_F(LevelPlay, TakingAnItemPlaysItsTakeAnimation) {
  Load("Level1");
  Ref<game::PickupView1> cup = GameObject::Find("Cup")->GetComponent<game::PickupView1>();
  ASSERT_TRUE(cup);
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/items_demo.txt"));
  ASSERT_TRUE(world_.RunUntil([&] { return game::PlayerHands::instance->heldPickup == cup; }, 90));
  world_.Step();
  Ref<GameObject> view = game::HeldItemViews::slots.at(1);
  EXPECT_TRUE(view->activeSelf());
  EXPECT_TRUE(view->GetComponentInChildren<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(game::TakeStates::A));
  EXPECT_EQ(AnimatorWarnings(), "");

  using namespace game;
  const std::vector<std::pair<int, std::string>> shown = {
      SlotAndState<PickupView1>(),  SlotAndState<PickupView5>(),  SlotAndState<PickupView6>(),
      SlotAndState<PickupView7>(),  SlotAndState<PickupView8>(),  SlotAndState<PickupView10>(),
      SlotAndState<PickupView11>(), SlotAndState<PickupView12>(), SlotAndState<PickupView13>(),
      SlotAndState<PickupView14>(), SlotAndState<PickupView15>(), SlotAndState<PickupView16>(),
      SlotAndState<PickupView25>(), SlotAndState<PickupView26>(), SlotAndState<PickupView27>(),
      SlotAndState<PickupView28>(), SlotAndState<PickupView29>()};
  for (const auto& [slot, state] : shown) {
    SCOPED_TRACE("slot " + std::to_string(slot) + " '" + state + "'");
    Log::Clear();
    HeldItemViews::HideAllHeld();
    HeldItemViews::ShowHeld(HeldItemViews::slots.at(static_cast<size_t>(slot)), state);
    world_.Step();
    Ref<Animator> animator = HeldItemViews::slots.at(static_cast<size_t>(slot))->GetComponentInChildren<Animator>();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(state));
    EXPECT_EQ(AnimatorWarnings(), "");
  }
}

}  // namespace
