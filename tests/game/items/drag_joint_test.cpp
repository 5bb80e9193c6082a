// The drag joint's shove and the tool-hint panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/exceptions.h"
#include "engine/data/declare.h"
#include "game/items/drag_joint.h"
#include "game/items/item_look_raycast.h"
#include "game/items/sequence_tool_item.h"
#include "items_fixture.h"

namespace items_test {

namespace {

// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A body 2 ahead of the eye, on an item layer (outside the joint's ray mask).
class DragJointTest : public ItemsFixture {
 protected:
  // Gravity is off so that any motion of the part comes from the spring. The closing step lets the
  // part start before a test shoves it.
  void SetUp() override {
    ItemsFixture::SetUp();
    auto go = GameObject::Create("Part");
    go->transform()->set_position(kTarget);
    go->set_layer(LayerMask::NameToLayer("Item"));
    go->AddComponent<BoxCollider>()->set_size(Vector3(0.2f, 0.2f, 0.2f));
    go->AddComponent<Rigidbody>()->set_useGravity(false);
    drag = go->AddComponent<DragJoint>();
    world.Step();
  }
  // A thin wall across the view whose near face is `face` ahead of the eye.
  static Ref<GameObject> Wall(float face, const char* layer) {
    auto wall = GameObject::Create(std::string("Wall ") + layer);
    // The box is 0.2 thick, so its centre lies 0.1 behind the near face: a face at 2.9 means a
    // centre at 3.0.
    wall->transform()->set_position(kEye + Vector3(0, 0, face + 0.1f));
    wall->AddComponent<BoxCollider>()->set_size(Vector3(2.0f, 2.0f, 0.2f));
    wall->set_layer(LayerMask::NameToLayer(layer));
    return wall;
  }
  // Casts from the eye straight ahead. The target is 2 away and the reach adds 1.5, so an
  // unobstructed anchor lands 3.5 ahead.
  void Shove() { drag->Attach(kEye, Vector3::forward(), kReach, kTarget); }

  static constexpr float kReach = 1.5f;
  static inline const Vector3 kTarget = kEye + Vector3(0, 0, 2);
  Ref<DragJoint> drag;
};

TEST_F(DragJointTest, TheAnchorGoesPastTheTargetUnlessAWallIsNearer) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, const char*>> walls;
    float anchorAhead;
  };
  // The anchor takes the nearer of 3.5 and the wall's face: a wall at 10 leaves 3.5, one at 2.9
  // gives 2.9. The item-layer case needs the second wall at 10, because a ray that hits nothing
  // places no anchor at all.
  const std::vector<Case> cases = {
      {"blocking wall beyond the reach", {{10.0f, "Blocking"}}, 3.5f},
      {"blocking wall short of the reach", {{2.9f, "Blocking"}}, 2.9f},
      {"floor-layer wall short of the reach", {{2.9f, "Default"}}, 2.9f},
      {"item-layer wall is seen through", {{2.9f, "Item"}, {10.0f, "Blocking"}}, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Ref<GameObject>> walls;
    for (const auto& [face, layer] : c.walls) walls.push_back(Wall(face, layer));
    world.Step();
    Shove();
    ASSERT_TRUE(drag->joint);
    ExpectNear(drag->joint->transform()->position(), kEye + Vector3(0, 0, c.anchorAhead));
    EXPECT_EQ(drag->joint->connectedBody(), drag->body);
    // Walls must go before the next case, or a leftover one at 2.9 would shorten its result too.
    for (auto& w : walls) Object::DestroyImmediate(w);
  }
  // One anchor object, made on first use and reused.
  EXPECT_EQ(drag->joint->gameObject()->name(), DragJoint::kAnchorName);
  EXPECT_EQ(drag->joint->connectedAnchor(), Vector3::zero());
  EXPECT_TRUE(drag->joint->GetComponent<Rigidbody>()->isKinematic());
  int anchors = 0;
  // Each comparison adds 1 for a joint on an object with the anchor's name and 0 otherwise. Four
  // shoves have happened by now, so a new anchor per shove would give 4.
  for (auto& j : FindObjectsOfType<SpringJoint>(false)) anchors += j->gameObject()->name() == DragJoint::kAnchorName;
  EXPECT_EQ(anchors, 1);
}

TEST_F(DragJointTest, ARayThatHitsNothingNeitherMakesNorMovesTheAnchor) {
  Shove();
  EXPECT_FALSE(drag->joint);
  EXPECT_FALSE(GameObject::Find(DragJoint::kAnchorName));

  auto wall = Wall(10.0f, "Blocking");
  world.Step();
  Shove();
  ASSERT_TRUE(drag->joint);
  // Ten steps of 1/60 s are about 0.17 s, past the 0.1 s pull, so the body is already disconnected
  // before the missed shove below.
  world.Step(10);  // released
  ASSERT_FALSE(drag->joint->connectedBody());
  const Vector3 anchorAt = drag->joint->transform()->position();
  Object::DestroyImmediate(wall);
  world.Step();
  // Nothing lies above the eye, so this shove must leave the old anchor where it was and must not
  // reconnect the body.
  drag->Attach(kEye, Vector3::up(), kReach, kTarget);
  ExpectNear(drag->joint->transform()->position(), anchorAt);
  EXPECT_FALSE(drag->joint->connectedBody());
}

TEST_F(DragJointTest, TheSpringPullsTheBodyForATenthOfASecond) {
  Wall(10.0f, "Blocking");
  world.Step();
  const Vector3 before = drag->body->position();
  Shove();
  // 1.5 short of the anchor at the default stiffness.
  const Vector3 force = drag->joint->CurrentForce();
  // Read before any step, while the body is still at rest 2 ahead and the anchor is at 3.5: the
  // stretch is 1.5, which equals the reach.
  EXPECT_NEAR(force.z, drag->joint->spring() * kReach, 1e-3f);
  EXPECT_NEAR(force.x, 0.0f, 1e-4f);

  world.Step(4);  // about 0.067 s
  ASSERT_TRUE(drag->joint->connectedBody());
  EXPECT_GT(drag->body->velocity().z, 0.3f);
  EXPECT_GT(drag->body->position().z, before.z);
  // Seven steps in total are about 0.117 s, the first check beyond the tenth of a second; four
  // steps were still inside it.
  world.Step(3);  // past 0.1 s
  EXPECT_FALSE(drag->joint->connectedBody());
  world.Step(2);  // the last push, added before the release, acts in the next step
  const float coasting = drag->body->velocity().z;
  world.Step(3);
  EXPECT_NEAR(drag->body->velocity().z, coasting, 1e-3f);  // no spring any more
}

using HintPanelTest = ItemsFixture;

// The three flags stand for the launcher, the raycast tool and the sequence tool, in that order.
// The panel shows when the third is set alone, and the icons then light up one per stage.
TEST_F(HintPanelTest, ThePanelShowsTheStageWhileOnlyTheSequenceToolIsOwned) {
  auto hint = HintPanel();
  auto counter = Item<SequenceToolItem>("Sequence tool", kArea + Vector3(1, 0.1f, 0));
  counter->shotAnimation = counter->gameObject()->AddComponent<Animation>();
  hint->stageSource = counter;
  Image& first = *hint->icon1->GetComponent<Image>();
  Image& second = *hint->icon2->GetComponent<Image>();
  struct Case {
    const char* name;
    bool a, b, c;
    int stage;
    bool shown, icon1, icon2;
  };
  const std::vector<Case> cases = {
      {"stage 0", false, false, true, 0, true, false, false},
      {"stage 1", false, false, true, 1, true, true, false},
      {"stage 2", false, false, true, 2, true, true, true},
      {"launcher also owned", true, false, true, 2, false, true, true},
      {"raycast tool also owned", false, true, true, 1, false, true, true},
      {"sequence tool not owned", false, false, false, 0, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with both icons on and the panel in the opposite of its expected state, so
    // the panel check cannot pass by leftovers. In the hidden cases the icons stay on, which shows
    // that they are not updated while the panel is hidden.
    first.set_enabled(true);
    second.set_enabled(true);
    hint->panel->SetActive(!c.shown);
    hint->flagA = c.a;
    hint->flagB = c.b;
    hint->flagC = c.c;
    // The stage is read from this tool's ammo through the panel's stage source.
    counter->ammo = c.stage;
    world.Step();
    EXPECT_EQ(hint->panel->activeSelf(), c.shown);
    EXPECT_EQ(first.enabled(), c.icon1);
    EXPECT_EQ(second.enabled(), c.icon2);
  }

  // Clearing drops the second and third flags and keeps the first.
  hint->flagA = hint->flagB = hint->flagC = true;
  hint->ClearFlags();
  EXPECT_TRUE(hint->flagA);
  EXPECT_FALSE(hint->flagB);
  EXPECT_FALSE(hint->flagC);
  hint->panel->SetActive(true);
  hint->HidePanel();
  EXPECT_FALSE(hint->panel->activeSelf());
}

// Asking for the stage without a source must raise an exception that can be caught, not
// dereference a null reference.
TEST_F(HintPanelTest, AnUnsetStageSourceIsAClearError) {
  auto hint = HintPanel();
  EXPECT_THROW(hint->Stage(), NullReferenceException);
}

}  // namespace
}  // namespace items_test
