// The spring-joint drag tools: what a pick starts, the carried point's height band, the
// settings a drag lends and gives back, and a body lost mid-drag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/camera.h"
#include "game/player/first_person_motor.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/player_input_state.h"
#include "game/player/rigidbody_mouse_drag.h"
#include "support/expect_math.h"
#include "support/log_problems.h"

namespace {

using namespace engine;
using game::DragSpring;
using game::RigidbodyMouseDrag;
using game::RigidbodyMouseDrag2;

// One fixed step per frame.
class DragTest : public ::testing::Test {
 protected:
  // The old root is saved before it is replaced, and the layers are reloaded only after the
  // switch, so layer names resolve against the game's own data. Tests look layers up by name, so
  // this order matters.
  DragTest() : savedRoot_(Resources::root()), world_(WorldOptions{0.02, 0}) {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    LayerSettings::Reload();
  }
  ~DragTest() override { Resources::SetRoot(savedRoot_); }

  static int Layer(const char* name) { return LayerMask::NameToLayer(name); }

  // The position is the centre of the box: a slab 1 thick placed at y -0.5 has its top at 0. The
  // size goes on the collider and the transform's scale is left alone.
  Ref<BoxCollider> Box(const std::string& name, const Vector3& pos, const Vector3& size, int layer) {
    auto go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(pos);
    auto c = go->AddComponent<BoxCollider>();
    c->set_size(size);
    return c;
  }
  // The default layer is looked up at each call, after the constructor has loaded the layer names.
  // The drags of 0.5 and 0.25 differ from the 10 and 5 that a pick lends, so a setting not given
  // back shows up.
  Ref<Rigidbody> Crate(const Vector3& pos, bool kinematic = false, int layer = Layer(RigidbodyMouseDrag::kPickLayer)) {
    auto c = Box("Crate", pos, Vector3(0.4f, 0.4f, 0.4f), layer);
    auto rb = c->gameObject()->AddComponent<Rigidbody>();
    rb->set_isKinematic(kinematic);
    rb->set_drag(0.5f);
    rb->set_angularDrag(0.25f);
    return rb;
  }
  // The player's motor, standing on a floor of its own out of the way.
  Ref<game::FirstPersonMotor> Motor() {
    Box("Player Floor", Vector3(100, -0.5f, 100), Vector3(10, 1, 10), 0);
    auto go = GameObject::Create("Player");
    go->transform()->set_position(Vector3(100, 1.1f, 100));
    go->AddComponent<CharacterController>();
    go->AddComponent<game::PlayerInputState>()->useTouchControls = false;
    go->AddComponent<game::FootstepClipPlayer>();
    return go->AddComponent<game::FirstPersonMotor>();
  }
  // The tool on a camera at `pos` looking along +z.
  Ref<RigidbodyMouseDrag> Tool(const Vector3& pos) {
    auto go = GameObject::Create("View");
    go->transform()->set_position(pos);
    go->AddComponent<Camera>();
    return go->AddComponent<RigidbodyMouseDrag>();
  }
  // Counts objects by name over the whole world, so an anchor left behind by an earlier pick is
  // found even when no tool refers to it any more.
  static int Anchors() {
    int n = 0;
    World::Current().ForEachObject([&](GameObject& g) { n += g.name() == DragSpring::kAnchorName; });
    return n;
  }

  std::string savedRoot_;
  World world_;
};

// Each case holds and then releases the same tool in front of a new crate. The refused picks come
// first, and for them the walk speed and both drags must stay as they were, on the hold as well as
// on the release.
TEST_F(DragTest, OnlyANonKinematicBodyOnThePickLayerStartsADrag) {
  struct Case {
    const char* name;
    bool kinematic;
    int layer;
    bool drags;
  };
  const std::vector<Case> cases = {
      {"kinematic on the pick layer", true, Layer(RigidbodyMouseDrag::kPickLayer), false},
      {"loose body on the default layer", false, 0, false},
      {"loose body on the pick layer", false, Layer(RigidbodyMouseDrag::kPickLayer), true},
  };
  auto motor = Motor();
  auto tool = Tool(Vector3(0, 5, 0));
  world_.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto crate = Crate(Vector3(0, 5, 3), c.kinematic, c.layer);
    // Without gravity the crate stays on the camera's level line of sight, at height 5 and 3
    // ahead, so only its layer and its kinematic flag decide the pick.
    crate->set_useGravity(false);
    tool->dragHeld = true;
    world_.Step();
    EXPECT_EQ(tool->dragging, c.drags);
    EXPECT_FLOAT_EQ(motor->walkSpeed, c.drags ? 2.0f : 6.0f);
    EXPECT_FLOAT_EQ(crate->drag(), c.drags ? 10.0f : 0.5f);
    EXPECT_FLOAT_EQ(crate->angularDrag(), c.drags ? 5.0f : 0.25f);
    if (c.drags) {
      EXPECT_EQ(tool->joint->connectedBody(), crate);
      EXPECT_FLOAT_EQ(tool->joint->spring(), 50.0f);
      EXPECT_FLOAT_EQ(tool->joint->damper(), 5.0f);
    }
    tool->dragHeld = false;
    world_.Step();
    EXPECT_FALSE(tool->dragging);
    EXPECT_FLOAT_EQ(motor->walkSpeed, 6.0f);
    EXPECT_FLOAT_EQ(crate->drag(), 0.5f);
    EXPECT_FLOAT_EQ(crate->angularDrag(), 0.25f);
    // The first two cases start no drag, so there may be no joint yet. Once a pick has made one it
    // may outlive the drag, but it must no longer hold the body.
    if (tool->joint) {
      EXPECT_FALSE(tool->joint->connectedBody());
    }
    // Removed at once rather than at the end of a frame, because the next case puts its crate in
    // the very same place.
    Object::DestroyImmediate(crate->gameObject());
  }
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST_F(DragTest, TheSpringCarriesTheBodyInFrontOfTheCameraAndTheWalkSpeedComesBackAsItWas) {
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40), Layer(RigidbodyMouseDrag::kFloorLayer));
  auto motor = Motor();
  // A value other than the usual 6, so the test can tell a speed that was saved and put back from
  // one reset to a constant.
  motor->walkSpeed = 4.5f;
  auto tool = Tool(Vector3(0, 1.1f, 0));
  // The carried point is then 1.5 ahead at the camera's height of 1.1, a height the band leaves
  // alone, so the expected anchor position is exact.
  tool->dragDistance = 1.5f;
  auto crate = Crate(Vector3(0, 0.2f, 3));
  world_.Step(30);  // the crate settles on the floor
  // The crate lies on the floor below eye level, so the camera has to look down to pick it.
  // Levelling the camera after the pick raises the carried point, and the spring has to lift the
  // body after it.
  tool->transform()->LookAt(crate->transform()->position());
  tool->dragHeld = true;
  world_.Step();
  ASSERT_TRUE(tool->dragging);
  tool->transform()->set_rotation(Quaternion::identity());
  // 150 steps of 0.02 s give the spring 3 seconds to lift the body and let its swing die down
  // before the position is checked.
  world_.Step(150);
  // Lifted off the floor and hanging under the anchor, 1.5 ahead at eye height.
  ExpectNear(tool->joint->transform()->position(), Vector3(0, 1.1f, 1.5f));
  // At rest on the floor the crate's centre is at 0.2, so a height above 0.6 can only come from
  // being lifted.
  EXPECT_GT(crate->position().y, 0.6f);
  EXPECT_LT(Vector3::Distance(crate->position(), Vector3(0, 1.1f, 1.5f)), 0.5f);
  EXPECT_FLOAT_EQ(motor->walkSpeed, 2.0f);
  // A later drag hangs the next body on the same anchor object.
  tool->dragHeld = false;
  world_.Step(80);
  EXPECT_FLOAT_EQ(motor->walkSpeed, 4.5f);
  EXPECT_LT(crate->position().y, 0.3f);  // dropped back to the floor
  tool->transform()->LookAt(crate->transform()->position());
  tool->dragHeld = true;
  world_.Step();
  EXPECT_TRUE(tool->dragging);
  // The second pick must take up the existing anchor. A tool that made a new one for each drag
  // would leave two here.
  EXPECT_EQ(Anchors(), 1);
}

// One drag is held through all the cases and only the camera moves, so each case tests where the
// anchor is put and not the pick. Looking 80 degrees down from 1.5, the point 4 ahead would be at
// about 1.5 - 3.94 = -2.44, under the floor, before the band lifts it.
TEST_F(DragTest, TheCarriedPointKeepsWithinTheBandAboveTheFloorBelowTheCamera) {
  struct Case {
    const char* name;
    Vector3 camera;
    float pitch;  // degrees, down positive
    float anchorHeight;
  };
  // The floor is the floor-layer slab with its top at 0; the ground at -3 is not on it.
  const std::vector<Case> cases = {
      {"5 above the floor, level: pulled down to 1.2", Vector3(0, 5, 0), 0, 1.2f},
      {"1.1 above the floor, level: left alone", Vector3(0, 1.1f, 0), 0, 1.1f},
      {"1.5 above, looking steeply down: lifted to 1.2", Vector3(0, 1.5f, 0), 80, 1.2f},
      // A miss reads the all-zero hit record: the band is kept about height 0.
      {"past the floor's edge, 5 up: 1.2 about height 0", Vector3(30, 5, 0), 0, 1.2f},
      {"past the floor's edge, 0.5 up: left alone", Vector3(30, 0.5f, 0), 0, 0.5f},
  };
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40), Layer(RigidbodyMouseDrag::kFloorLayer));
  Box("Ground", Vector3(0, -3.5f, 0), Vector3(200, 1, 200), 0);
  Motor();
  auto tool = Tool(Vector3(0, 5, 0));
  tool->dragDistance = 4.0f;
  auto crate = Crate(Vector3(0, 5, 6));
  crate->set_useGravity(false);
  tool->dragHeld = true;
  world_.Step();
  ASSERT_TRUE(tool->dragging);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tool->transform()->set_position(c.camera);
    tool->transform()->set_eulerAngles(Vector3(c.pitch, 0, 0));
    // A single step is enough because the anchor itself is placed directly. The body trails behind
    // on the spring and is not checked here.
    world_.Step();
    // The band changes the height alone, so x and z are taken from the unadjusted point. At 80
    // degrees down that point is only about 0.69 ahead of the camera.
    const Vector3 ahead = c.camera + tool->transform()->forward() * 4.0f;
    ExpectNear(tool->joint->transform()->position(), Vector3(ahead.x, c.anchorHeight, ahead.z));
  }
}

TEST_F(DragTest, ABodyDestroyedMidDragIsLetGoCleanlyOnRelease) {
  auto motor = Motor();
  auto tool = Tool(Vector3(0, 5, 0));
  auto crate = Crate(Vector3(0, 5, 3));
  tool->dragHeld = true;
  world_.Step();
  ASSERT_TRUE(tool->dragging);
  Object::Destroy(crate->gameObject());
  // The drag stays held for five steps after the destruction, so the tool's update also has to
  // cope with a joint whose body is gone.
  world_.Step(5);
  EXPECT_FALSE(tool->joint->connectedBody());
  tool->dragHeld = false;
  world_.Step();
  EXPECT_FALSE(tool->dragging);
  // The walk speed has to come back although there is no longer a body to give its drags back to.
  EXPECT_FLOAT_EQ(motor->walkSpeed, 6.0f);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

// The slanted case has length 5, so its unit direction is (0.6, 0, 0.8). Five units along it from
// (1, 2, 3) give (4, 2, 7).
TEST_F(DragTest, TheSecondToolHangsItsOwnBodyAtAPointAlongTheRay) {
  struct Case {
    const char* name;
    Vector3 direction;
    float distance;
    Vector3 point;
  };
  const Vector3 origin(1, 2, 3);
  const std::vector<Case> cases = {
      {"a long direction is normalised", Vector3(0, 0, 4), 2, Vector3(1, 2, 5)},
      {"a slanted one", Vector3(3, 0, 4), 5, Vector3(4, 2, 7)},
      {"a direction too short to normalise gives the origin", Vector3(0, 0, 5e-8f), 2, origin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(RigidbodyMouseDrag2::PointOnRay(origin, c.direction, c.distance), c.point);
  }
  auto go = GameObject::Create("Loose");
  go->AddComponent<BoxCollider>();
  auto body = go->AddComponent<Rigidbody>();
  auto tool = go->AddComponent<RigidbodyMouseDrag2>();
  tool->AttachAt(origin, Vector3(0, 0, 4), 2);
  // The second call has to move the same anchor. Two units straight up from (1, 2, 3) is (1, 4,
  // 3), whatever the length of the direction passed in.
  tool->AttachAt(origin, Vector3(0, 4, 0), 2);
  EXPECT_EQ(Anchors(), 1);
  ExpectNear(tool->joint->transform()->position(), Vector3(1, 4, 3));
  EXPECT_EQ(tool->joint->connectedBody(), body);
  auto anchorBody = tool->joint->GetComponent<Rigidbody>();
  ASSERT_TRUE(anchorBody);
  // A kinematic anchor is not pulled by its own spring, so the load moves towards the anchor and
  // never the other way round.
  EXPECT_TRUE(anchorBody->isKinematic());
  EXPECT_EQ(anchorBody->collisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
  EXPECT_FLOAT_EQ(tool->joint->maxDistance(), 0.0f);
}

}  // namespace
