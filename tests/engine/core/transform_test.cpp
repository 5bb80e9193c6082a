/*
 * Builds small trees of transforms and checks that world and local values agree through turned and
 * scaled parents, that activation and destruction pass down the tree, and that refused or repeated
 * reparenting leaves it consistent. Each test opens a World before it creates an object, and the
 * destruction test moves that world's clock with Step. The last test reads the leaf's world values
 * after each change, so a stale result would show.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/expect_math.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

using namespace engine;


TEST(TransformHierarchy, WorldAndLocalValuesThroughAParent) {
  World w;
  auto parent = GameObject::Create("P")->transform();
  auto child = GameObject::Create("C")->transform();
  parent->set_position(Vector3(10, 0, 0));
  parent->set_rotation(Quaternion::Euler(0, 90, 0));
  parent->set_localScale(Vector3(2, 2, 2));
  child->SetParent(parent, false);
  child->set_localPosition(Vector3(0, 0, 1));
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about y to (2, 0, 0), then moved
  // by the parent's (10, 0, 0).
  ExpectNear(child->position(), Vector3(12, 0, 0), 1e-4f);  // forward of the parent is +x, scaled by 2
  ExpectNear(child->forward(), Vector3(1, 0, 0), 1e-4f);
  ExpectNear(child->lossyScale(), Vector3(2, 2, 2), 1e-4f);
  ExpectNear(parent->InverseTransformPoint(child->position()), Vector3(0, 0, 1), 1e-4f);
  // A direction ignores scale: the result has length 1 although the parent scales by 2.
  ExpectNear(parent->TransformDirection(Vector3::forward()), Vector3(1, 0, 0), 1e-4f);

  // Keeping world values while reparenting.
  child->SetParent(nullptr, true);
  ExpectNear(child->position(), Vector3(12, 0, 0), 1e-4f);
  ExpectNear(child->localScale(), Vector3(2, 2, 2), 1e-4f);
  child->SetParent(parent, true);
  ExpectNear(child->position(), Vector3(12, 0, 0), 1e-4f);
  // The same sum backwards: (12, 0, 0) less (10, 0, 0) is (2, 0, 0), turned back to (0, 0, 2) and
  // halved.
  ExpectNear(child->localPosition(), Vector3(0, 0, 1), 1e-4f);
}

TEST(TransformHierarchy, EulerAnglesReadBackInZeroTo360) {
  World w;
  auto t = GameObject::Create("T")->transform();
  t->set_eulerAngles(Vector3(-10, 370, -90));
  Vector3 e = t->eulerAngles();
  // Each angle is wrapped by whole turns: -10 + 360, 370 - 360 and -90 + 360.
  ExpectNear(e, Vector3(350, 10, 270), 1e-3f);
  t->Rotate(0, 20, 0);
  EXPECT_GE(t->localEulerAngles().y, 0.0f);
  EXPECT_LT(t->localEulerAngles().y, 360.0f);
}

TEST(TransformHierarchy, LookAtRotateAndSiblings) {
  World w;
  auto t = GameObject::Create("T")->transform();
  t->LookAt(Vector3(5, 0, 0));
  ExpectNear(t->forward(), Vector3(1, 0, 0), 1e-4f);
  t->Rotate(Vector3::up(), 90, Space::World);
  ExpectNear(t->forward(), Vector3(0, 0, -1), 1e-4f);

  auto a = GameObject::Create("A")->transform();
  auto b = GameObject::Create("B")->transform();
  a->SetParent(t);
  b->SetParent(t);
  EXPECT_EQ(t->childCount(), 2);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  b->SetAsFirstSibling();
  EXPECT_EQ(t->GetChild(0), b);
  EXPECT_THROW(t->GetChild(2), ArgumentOutOfRangeException);

  t->SetParent(a);  // a cycle is refused
  // The refused call logs an error instead of throwing, and t keeps the parent it had, which is
  // none.
  EXPECT_FALSE(t->parent());
  EXPECT_TRUE(Log::Contains(LogType::Error, "child of itself"));
}

TEST(TransformHierarchy, ParentActivationCascadesAndDestroyTakesChildren) {
  World w;
  auto p = GameObject::Create("P");
  auto c = GameObject::Create("C");
  c->transform()->SetParent(p->transform());
  p->SetActive(false);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  p->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
  Object::Destroy(p, 0.5f);
  w.Step(20);  // 0.333 s
  EXPECT_TRUE(c);
  // Now 40 steps, about 0.667 s, have passed the 0.5 s delay. Only p was destroyed by name; c goes
  // with it, and both references turn false.
  w.Step(20);
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
}

// World values read once must follow every later change above them.
TEST(TransformHierarchy, WorldValuesFollowChangesAboveAfterBeingRead) {
  World w;
  auto top = GameObject::Create("Top")->transform();
  auto mid = GameObject::Create("Mid")->transform();
  auto leaf = GameObject::Create("Leaf")->transform();
  auto other = GameObject::Create("Other")->transform();
  other->set_position(Vector3(0, 100, 0));
  mid->SetParent(top, false);
  leaf->SetParent(mid, false);
  leaf->set_localPosition(Vector3(0, 0, 1));
  // The steps build on each other, so their order matters: leafAt is the leaf's world position
  // after this change and all those before it.
  struct Step {
    const char* what;
    std::function<void()> change;
    Vector3 leafAt;
  };
  const Step steps[] = {
      {"as built", [] {}, Vector3(0, 0, 1)},
      {"top moved", [&] { top->set_position(Vector3(5, 0, 0)); }, Vector3(5, 0, 1)},
      {"top turned", [&] { top->set_rotation(Quaternion::Euler(0, 90, 0)); }, Vector3(6, 0, 0)},
      {"top scaled", [&] { top->set_localScale(Vector3(2, 2, 2)); }, Vector3(7, 0, 0)},
      {"mid moved", [&] { mid->set_localPosition(Vector3(0, 1, 0)); }, Vector3(7, 2, 0)},
      {"mid reparented, local values kept", [&] { mid->SetParent(other, false); }, Vector3(0, 101, 1)},
      {"other moved", [&] { other->Translate(Vector3(1, 0, 0), Space::World); }, Vector3(1, 101, 1)},
      {"mid's transform swapped for a rect one, then moved",
       [&] {
         // Adding the rect transform replaces the object's transform, so mid must be fetched again
         // before it is moved. The leaf has to stay attached to the replacement.
         auto go = mid->gameObject();
         go->AddComponent<RectTransform>();
         mid = go->transform();
         mid->set_localPosition(Vector3(0, 2, 0));
       },
       Vector3(1, 102, 1)},
      {"leaf detached, world kept", [&] { leaf->SetParent(nullptr, true); }, Vector3(1, 102, 1)},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    ExpectNear(leaf->position(), s.leafAt, 1e-4f);
    // The matrix is a second route to the same point, so both ways of reading world values must
    // see the change.
    ExpectNear(leaf->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()), s.leafAt, 1e-4f);
  }
}
