// The pointer-over message: which object hears it, and when it goes out in the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_messages.h"
#include "engine/render/camera.h"

namespace pointertest {

using namespace engine;

// Records what it hears, with the frame and whether Update has run in it yet.
class OverRecorder : public MonoBehaviour, public PointerMessages {
  ENGINE_OBJECT(OverRecorder, MonoBehaviour)

 public:
  // One pointer shared by all recorders. The fixture aims it at its own vector, and OnMouseOver
  // uses it with no null check, so the message may reach a recorder only while a fixture is alive.
  static inline std::vector<std::string>* log = nullptr;
  void OnMouseOver() override { log->push_back(gameObject()->name() + (updated ? " after Update" : "")); }
  void Update() override { updated = true; }
  // Clearing the flag here closes the frame, so a message in the next frame carries the suffix
  // only if that frame's Update came first.
  void LateUpdate() override { updated = false; }
  bool updated = false;
};
ENGINE_REGISTER(OverRecorder)

namespace {

class PointerMessagesTest : public ::testing::Test {
 protected:
  PointerMessagesTest() { OverRecorder::log = &heard; }
  ~PointerMessagesTest() override {
    // The mouse position is global state and would otherwise carry over into the next test.
    InputState::Reset();
    OverRecorder::log = nullptr;
  }
  // Builds a named object with a box for the mouse ray to hit and a recorder to hear the message.
  Ref<OverRecorder> Target(const std::string& name, const Vector3& pos, int layer = 0) {
    auto go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(pos);
    go->AddComponent<BoxCollider>();
    return go->AddComponent<OverRecorder>();
  }

  World world;
  std::vector<std::string> heard;
};

TEST_F(PointerMessagesTest, TheFirstColliderUnderTheMouseHearsItOncePerFrameBeforeUpdate) {
  auto cam = GameObject::Create("Camera");
  cam->set_tag("MainCamera");
  auto camera = cam->AddComponent<Camera>();
  Target("Near", Vector3(0, 0, 5));
  Target("Far", Vector3(0, 0, 9));
  Target("Ignored", Vector3(4, 0, 5), 2);  // Ignore Raycast
  auto off = Target("Disabled", Vector3(-4, 0, 5));
  off->set_enabled(false);
  world.Step();  // colliders in place
  const float cx = camera->pixelWidth() / 2.0f, cy = camera->pixelHeight() / 2.0f;
  // Horizontal distance in pixels from the screen centre to a point 4 units right at depth 5. The
  // mirrored box at x = -4 is therefore reached at cx - side.
  const float side = camera->WorldToScreenPoint(Vector3(4, 0, 5)).x - cx;

  struct Case {
    const char* name;
    Vector2 mouse;
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {"over the near box, the far one behind it", Vector2(cx, cy), {"Near", "Near"}},
      {"over a box on the Ignore Raycast layer", Vector2(cx + side, cy), {}},
      {"over a disabled receiver", Vector2(cx - side, cy), {"Disabled", "Disabled"}},
      {"over nothing", Vector2(cx, cy + side), {}},
      {"outside the screen", Vector2(-10, cy), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    InputState::SetMousePosition(c.mouse);
    // Two frames run per case, so a receiver that is hit appears twice: one message for each
    // frame.
    world.Step(2);
    EXPECT_EQ(heard, c.heard);
  }

  // Without a main camera nothing is cast.
  InputState::SetMousePosition(Vector2(cx, cy));
  // The mouse is back over the near box, which was heard in the first case, so silence here comes
  // from the missing tag alone.
  cam->set_tag("Untagged");
  heard.clear();
  world.Step();
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace pointertest
