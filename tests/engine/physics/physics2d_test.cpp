// 2D colliders and ray queries: exact edges, rays from inside, masks and order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"

namespace engine {
namespace {

// Casts rays at 2D colliders and checks which are hit, where, with what normal and in what order.
// The fixture owns a world and a helper that adds a polygon to it; tests ignore the returned
// reference when they need no further changes, as the world keeps the object. No test steps the
// world, so queries must see new, changed and destroyed colliders at once.
class Physics2DTest : public ::testing::Test {
 protected:
  Ref<PolygonCollider2D> Polygon(const std::string& name, const std::vector<Vector2>& points,
                                 const Vector3& position = Vector3::zero()) {
    Ref<GameObject> go = GameObject::Create(name);
    go->transform()->set_position(position);
    Ref<PolygonCollider2D> c = go->AddComponent<PolygonCollider2D>();
    c->set_points(points);
    return c;
  }
  World world{WorldOptions{1.0 / 60.0}};
};

TEST_F(Physics2DTest, RayMeetsTheExactEdgeOfAPolygon) {
  // A slanted edge: x = 2 + y / 2 between y = -1 and 1.
  Polygon("Wedge", {{1.5f, -1}, {2.5f, 1}, {4, 1}, {4, -1}});
  // At y = 0.5 the slanted edge is at x = 2 + 0.25 = 2.25. The edge runs along (1, 2), so its
  // outward normal is (-2, 1) scaled to length 1. The ray through the corner must report that
  // normal, not the one of the bottom edge it runs along.
  struct Case {
    const char* name;
    Vector2 origin, direction;
    float distance;  // < 0: a miss
    Vector2 normal;
  } cases[] = {
      {"along x at y 0", {0, 0}, {1, 0}, 2.0f, Vector2(-2, 1).normalized()},
      {"along x at y 0.5", {0, 0.5f}, {1, 0}, 2.25f, Vector2(-2, 1).normalized()},
      {"through the corner", {0, -1}, {1, 0}, 1.5f, Vector2(-2, 1).normalized()},
      {"from behind the far side", {6, 0}, {-1, 0}, 2.0f, {1, 0}},
      {"above it", {0, 1.01f}, {1, 0}, -1, {}},
      {"pointing away", {0, 0}, {-1, 0}, -1, {}},
      {"short of it", {0, 0}, {1, 0}, -1, {}},
  };
  for (const Case& c : cases) {
    // The edge is 2.0 away, so a reach of 1.9 ends just before it.
    const float reach = std::string(c.name) == "short of it" ? 1.9f : 100.0f;
    auto hits = Physics2D::RaycastAll(c.origin, c.direction, reach);
    if (c.distance < 0) {
      EXPECT_TRUE(hits.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(hits.size(), 1u) << c.name;
    EXPECT_NEAR(hits[0].distance, c.distance, 1e-5f) << c.name;
    EXPECT_NEAR(hits[0].normal.x, c.normal.x, 1e-5f) << c.name;
    EXPECT_NEAR(hits[0].normal.y, c.normal.y, 1e-5f) << c.name;
    EXPECT_NEAR(hits[0].point.x, c.origin.x + c.direction.x * c.distance, 1e-5f) << c.name;
  }
}

TEST_F(Physics2DTest, RayFromInsideHitsAtZeroAndOthersFollowInOrder) {
  Ref<GameObject> boxObject = GameObject::Create("Box");
  // The depth of 3 must not keep a 2D ray from hitting the box.
  boxObject->transform()->set_position({0, 0, 3});
  Ref<BoxCollider2D> box = boxObject->AddComponent<BoxCollider2D>();
  box->set_size({2, 2});
  // Far is created before Near, so the order of the hits has to come from distance.
  Polygon("Far", {{5, -1}, {6, -1}, {6, 1}, {5, 1}});
  Polygon("Near", {{3, -1}, {4, -1}, {4, 1}, {3, 1}});

  // The direction has length 2, yet distances are in world units: from x = 0.5 to Near's edge at 3
  // is 2.5, not 1.25.
  auto hits = Physics2D::RaycastAll({0.5f, 0}, {2, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, Ref<Collider2D>(box));
  EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].point, Vector2(0.5f, 0));
  // There is no edge to take a normal from when a ray starts inside, so the hit carries the
  // reversed ray direction.
  EXPECT_EQ(hits[0].normal, Vector2(-1, 0));
  EXPECT_EQ(hits[1].collider->name(), "Near");
  EXPECT_FLOAT_EQ(hits[1].distance, 2.5f);
  EXPECT_EQ(hits[2].collider->name(), "Far");
  // The box stands at z 3: its bounds keep the object's depth.
  EXPECT_EQ(box->bounds().center(), Vector3(0, 0, 3));
  EXPECT_EQ(box->bounds().size(), Vector3(2, 2, 0));
}

// The four squares lie in a row on the ray, so a name missing from the result was filtered out,
// not missed.
TEST_F(Physics2DTest, MaskTriggersAndDisabledCollidersFilterHits) {
  Ref<PolygonCollider2D> a = Polygon("OnLayer3", {{1, -1}, {2, -1}, {2, 1}, {1, 1}});
  a->gameObject()->set_layer(3);
  Ref<PolygonCollider2D> t = Polygon("Trigger", {{3, -1}, {4, -1}, {4, 1}, {3, 1}});
  t->set_isTrigger(true);
  Ref<PolygonCollider2D> off = Polygon("Disabled", {{5, -1}, {6, -1}, {6, 1}, {5, 1}});
  off->set_enabled(false);
  Ref<PolygonCollider2D> gone = Polygon("Inactive", {{7, -1}, {8, -1}, {8, 1}, {7, 1}});
  gone->gameObject()->SetActive(false);

  auto names = [](const std::vector<RaycastHit2D>& hits) {
    std::string s;
    for (auto& h : hits) s += h.collider->name() + " ";
    return s;
  };
  EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0})), "OnLayer3 Trigger ");
  // Layer 3 is bit 3 of the mask; the infinite distance is passed just to reach that parameter.
  EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, Mathf::Infinity, 1 << 3)), "OnLayer3 ");
  Physics2D::set_queriesHitTriggers(false);
  EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0})), "OnLayer3 ");
  Object::DestroyImmediate(a->gameObject());
  EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0})), "");
}

// The first world ends with its block, so the second must start with the default again and not
// inherit the switched-off setting.
TEST(Physics2DWorlds, TriggerSettingStartsFreshInEveryWorld) {
  {
    World w(WorldOptions{1.0 / 60.0});
    Physics2D::set_queriesHitTriggers(false);
  }
  World w(WorldOptions{1.0 / 60.0});
  EXPECT_TRUE(Physics2D::queriesHitTriggers());
}

}  // namespace
}  // namespace engine
