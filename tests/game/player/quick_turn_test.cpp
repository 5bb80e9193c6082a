// The half turn: its speed, its end, and its direction from any start yaw.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/input/input_state.h"
#include "engine/math/quaternion.h"
#include "game/player/quick_turn.h"

using namespace engine;
using game::QuickTurn;

namespace {

// The fixture runs at 60 steps per second, so 60 steps make one second and a turn of 550 degrees
// per second covers about 9.17 degrees a step.
class QuickTurnTest : public ::testing::Test {
 protected:
  QuickTurnTest() : world_(WorldOptions{1.0 / 60.0, 0}) {}
  // Input state is static and outlives the world, so it is cleared here to keep a key from
  // carrying over into the next test.
  ~QuickTurnTest() override { InputState::Reset(); }

  // The yaw is set before the component is added, and one step runs before the turner is returned,
  // so a key pressed afterwards meets a component that has already been through a frame.
  Ref<QuickTurn> Turner(float startYaw) {
    auto go = GameObject::Create("Turner");
    go->transform()->set_eulerAngles(Vector3(0, startYaw, 0));
    auto t = go->AddComponent<QuickTurn>();
    world_.Step();
    return t;
  }
  void Press(const char* key) {
    // The key goes up 0.001 s after it goes down, well inside one frame of 1/60 s, so this is a
    // tap and not a hold.
    InputService::Current()->PlayScript(ParseInputScript(std::string("0 key down ") + key + "\n0.001 key up " + key + "\n", "turn"));
  }
  // Signed yaw from a to b in degrees, in (-180, 180].
  static float YawStep(const Quaternion& a, const Quaternion& b) {
    // The product is the rotation that takes a to b. A yaw of 350.8 becomes -9.2, which keeps the
    // sign of a small anticlockwise step.
    float d = (b * Quaternion::Inverse(a)).eulerAngles().y;
    return d > 180.0f ? d - 360.0f : d;
  }

  World world_;
};

struct TurnRun {
  float firstYaw = 0, largestStep = 0;
  int frames = 0;
  Quaternion end;
};

TEST_F(QuickTurnTest, QTurnsClockwiseAndEAntiClockwiseFromAnyStartToTheSameEnd) {
  for (float start : {0.0f, 37.0f, 90.0f, 180.0f, 271.3f, -123.4f}) {
    SCOPED_TRACE("start yaw " + std::to_string(start));
    TurnRun runs[2];
    const char* keys[2] = {"Q", "E"};
    for (int k = 0; k < 2; ++k) {
      auto turner = Turner(start);
      Press(keys[k]);
      TurnRun& r = runs[k];
      Quaternion last = turner->transform()->rotation();
      for (int f = 0; f < 60; ++f) {
        world_.Step();
        const Quaternion now = turner->transform()->rotation();
        const float step = YawStep(last, now);
        if (f == 0) r.firstYaw = step;
        // Holds the number of the last frame that moved, so a turn that paused and resumed would
        // count up to its final movement.
        if (step != 0.0f) r.frames = f + 1;
        r.largestStep = std::max(r.largestStep, std::fabs(step));
        last = now;
      }
      EXPECT_FALSE(QuickTurn::turning);
      r.end = last;
      Object::Destroy(turner->gameObject());
      world_.Step();
    }
    EXPECT_GT(runs[0].firstYaw, 0.0f);  // clockwise seen from above
    EXPECT_LT(runs[1].firstYaw, 0.0f);
    for (const TurnRun& r : runs) {
      EXPECT_LE(r.largestStep, 550.0f / 60.0f + 1e-3f);
      // 180 / (550 / 60) is 19.6, so 19 full steps cover about 174.2 degrees and a shorter
      // twentieth covers the rest.
      EXPECT_EQ(r.frames, 20);
    }
    EXPECT_LT(Quaternion::Angle(runs[0].end, runs[1].end), 0.01f);
    EXPECT_NEAR(Quaternion::Angle(runs[0].end, Quaternion::Euler(0, start, 0)), 180.0f, 0.01f);
  }
}

TEST_F(QuickTurnTest, KeysOffLeaveQAndEToOthersAndAnotherTurnerStaysPut) {
  auto turner = Turner(0);
  turner->keysEnabled = false;
  Press("Q");
  world_.Step(30);
  EXPECT_LT(Quaternion::Angle(turner->transform()->rotation(), Quaternion::identity()), 1e-3f);

  // Another instance's request does not move one that has nothing to reach.
  auto other = Turner(45);
  turner->TurnNegative();
  world_.Step(30);
  EXPECT_NEAR(other->transform()->eulerAngles().y, 45.0f, 1e-3f);
}

}  // namespace
