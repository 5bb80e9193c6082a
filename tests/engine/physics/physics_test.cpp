/*
 * Drives the engine's physics through its public calls and compares queries, controller moves,
 * rigid bodies, contact messages, layers and scene data with numbers worked out by hand. The
 * fixture owns a world with a 0.02 step, and its helpers build named objects that the assertions
 * later recognise by name. A collider moved after it joined the world is seen by queries after a
 * step or a SyncTransforms. Controllers act as soon as Move is called, while bodies advance and
 * trigger messages arrive when the world is stepped. Tabled tests run one body for many rows, so a
 * new case is a new row with its own expected numbers. Layer settings and the resource root
 * outlive a fixture, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_messages.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Writes down every physics message it gets.
class ContactLog : public MonoBehaviour, public PhysicsMessages {
  ENGINE_OBJECT(ContactLog, MonoBehaviour)

 public:
  std::vector<std::string> events;
  // Holds copies of the whole record, so a test can step the world many times and still read the
  // contacts and velocity of the first touch.
  std::vector<Collision> collisionEnters;
  std::vector<ControllerColliderHit> hits;
  void OnTriggerEnter(Collider& o) override { events.push_back("TriggerEnter " + o.name()); }
  void OnTriggerStay(Collider& o) override { events.push_back("TriggerStay " + o.name()); }
  void OnTriggerExit(Collider& o) override { events.push_back("TriggerExit " + o.name()); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("CollisionEnter " + c.collider()->name());
    collisionEnters.push_back(c);
  }
  void OnCollisionStay(const Collision& c) override { events.push_back("CollisionStay " + c.collider()->name()); }
  void OnCollisionExit(const Collision& c) override { events.push_back("CollisionExit " + c.collider()->name()); }
  void OnControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
  // Adds up exact matches of the whole string, message and object name together, so "TriggerEnter
  // Ball" does not count an entry by another object.
  int Count(const std::string& event) const {
    int n = 0;
    for (auto& e : events) n += e == event;
    return n;
  }
};
ENGINE_DEFINE_TYPE(ContactLog)

}  // namespace engine

using namespace engine;

namespace {

// For results that follow from plain arithmetic. Sweeps, curved shapes and settled bodies are
// compared with wider margins of their own.
constexpr float kTol = 1e-4f;

// Each test gets a new fixture and with it a new world. The helpers are public because the tables'
// scene functions receive a PhysicsTest& from outside the class and build through it.
class PhysicsTest : public ::testing::Test {
 public:
  PhysicsTest() : world_(WorldOptions{0.02, 0}) {}

  // Layer and position are set before the collider is added, so it joins the world where it
  // belongs and queries find it without a SyncTransforms.
  Ref<BoxCollider> Box(const std::string& name, const Vector3& pos, const Vector3& size, int layer = 0) {
    auto go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(pos);
    auto c = go->AddComponent<BoxCollider>();
    c->set_size(size);
    return c;
  }
  // A floor whose top is at y = 0.
  Ref<BoxCollider> Floor(const std::string& tag = "Untagged") {
    auto f = Box("Floor", Vector3(0, -0.5f, 0), Vector3(50, 1, 50));
    f->gameObject()->set_tag(tag);
    return f;
  }
  // Returns the controller; the log added beside it is reached through GetComponent. The position
  // is the capsule's centre, so with the default height of 2 the feet are 1 below it.
  Ref<CharacterController> Controller(const Vector3& pos) {
    auto go = GameObject::Create("Player");
    go->transform()->set_position(pos);
    go->AddComponent<ContactLog>();
    return go->AddComponent<CharacterController>();
  }

 protected:
  World world_;
};

// ---- rays ----------------------------------------------------------------------------

struct RayCase {
  std::string name;
  // May be null, which leaves an empty function that the test body skips.
  std::function<void(PhysicsTest&)> extra;  // more scene
  int layerMask = Physics::DefaultRaycastLayers;
  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal;
  // Matters for UseGlobal alone: the Collide row sets it to false and still expects the trigger to
  // be hit.
  bool globalHitsTriggers = true;
  std::string expected;  // collider's object, empty for a miss
  float distance = 0;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Box A (size 2) holds the origin; box B (size 2, layer 8) lies 5 to the right, so its
// near face is 4 away; trigger T (size 1) sits between, its near face 2 away.
TEST_P(RaycastTest, FromInsideBoxA) {
  const RayCase& c = GetParam();
  Box("A", Vector3::zero(), Vector3(2, 2, 2));
  Box("B", Vector3(5, 0, 0), Vector3(2, 2, 2), 8);
  if (c.extra) c.extra(*this);
  // Set in every case, so no row depends on the setting's default.
  Physics::set_queriesHitTriggers(c.globalHitsTriggers);
  RaycastHit hit;
  // Filled with junk first. On a miss the record must come back cleared, and an untouched one
  // would fail the zero checks below.
  hit.Set(nullptr, Vector3(9, 9, 9), Vector3(1, 0, 0), 42.0f);
  bool found = Physics::Raycast(Vector3::zero(), Vector3::right(), hit, 100.0f, c.layerMask, c.q);
  if (c.expected.empty()) {
    EXPECT_FALSE(found);
    EXPECT_TRUE(hit.point() == Vector3::zero());
    EXPECT_TRUE(hit.normal() == Vector3::zero());
    EXPECT_EQ(hit.distance(), 0.0f);
    EXPECT_FALSE(hit.collider());
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(hit.collider()->name(), c.expected);
  EXPECT_NEAR(hit.distance(), c.distance, kTol);
  // The ray starts at the origin and runs along +x, so the point's x equals the distance, and the
  // normal points back at the ray.
  EXPECT_NEAR(hit.point().x, c.distance, kTol);
  EXPECT_NEAR(hit.normal().x, -1.0f, kTol);
}

void AddTrigger(PhysicsTest&) {
  auto t = GameObject::Create("T");
  t->transform()->set_position(Vector3(2.5f, 0, 0));
  // No size is given, so the expected distance rests on the default box of size 1: 2.5 - 0.5 = 2.
  t->AddComponent<BoxCollider>()->set_isTrigger(true);
}

// ~(1 << 8) clears just B's bit, and A cannot stand in for B because it holds the origin. In the
// last row C's near face is 2 away on layer 2; a result of B at 4 shows that the default mask
// leaves that layer out. The row's name becomes the test's name, so it must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{"hits_b_not_a", nullptr, Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, "B", 4},
        RayCase{"mask_without_b_misses", nullptr, ~(1 << 8), QueryTriggerInteraction::UseGlobal, true, "", 0},
        RayCase{"only_b_layer", nullptr, 1 << 8, QueryTriggerInteraction::UseGlobal, true, "B", 4},
        RayCase{"trigger_ignored", AddTrigger, Physics::AllLayers, QueryTriggerInteraction::Ignore, true, "B", 4},
        RayCase{"trigger_global_on", AddTrigger, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, true, "T", 2},
        RayCase{"trigger_global_off", AddTrigger, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, false, "B", 4},
        RayCase{"trigger_collide", AddTrigger, Physics::AllLayers, QueryTriggerInteraction::Collide, false, "T", 2},
        RayCase{"ignore_raycast_layer_skipped_by_default",
                [](PhysicsTest& t) { t.Box("C", Vector3(2.5f, 0, 0), Vector3(1, 1, 1), 2); },
                Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, "B", 4}),
    [](const ::testing::TestParamInfo<RayCase>& i) { return i.param.name; });

TEST_F(PhysicsTest, MissedRayLeavesTheHitRecordAllZeros) {
  Box("B", Vector3(5, 0, 0), Vector3(2, 2, 2));
  RaycastHit hit;
  // Values left from an earlier use, which the missed ray has to wipe.
  hit.Set(nullptr, Vector3(1, 2, 3), Vector3(0, 1, 0), 7.0f);
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::left(), hit, 100.0f));
  EXPECT_TRUE(hit.point() == Vector3::zero());
  EXPECT_TRUE(hit.normal() == Vector3::zero());
  EXPECT_EQ(hit.distance(), 0.0f);
  // Too short also misses.
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::right(), hit, 3.9f));
  // B's near face is at 5 - 1 = 4, so the two lengths of 3.9 and 4.1 bracket it from either side.
  EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right(), hit, 4.1f));
}

struct ShapeCase {
  std::string name;
  std::function<void()> build;  // one collider named "S"
  Vector3 origin, direction;
  // When false, the test ends after checking this, and the row's distance and normal are not read.
  bool hits;
  float distance;
  Vector3 normal;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeRayTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeRayTest, HitsTheShapeItself) {
  const ShapeCase& c = GetParam();
  c.build();
  RaycastHit hit;
  bool found = Physics::Raycast(c.origin, c.direction, hit, 100.0f);
  // Fatal on a mismatch, so the lines below do not read a record that has no collider.
  ASSERT_EQ(found, c.hits);
  if (!found) return;
  EXPECT_EQ(hit.collider()->name(), "S");
  // Looser than kTol, since one margin serves flat, curved and turned shapes alike.
  EXPECT_NEAR(hit.distance(), c.distance, 2e-3f);
  EXPECT_NEAR(hit.normal().x, c.normal.x, 1e-3f);
  EXPECT_NEAR(hit.normal().y, c.normal.y, 1e-3f);
  EXPECT_NEAR(hit.normal().z, c.normal.z, 1e-3f);
}

// The name is fixed because the test body expects every hit to be on "S". The collider is added by
// the caller once the pose and scale are set, so it is built from them.
Ref<GameObject> At(const Vector3& p, const Vector3& euler = Vector3::zero(), const Vector3& scale = Vector3::one()) {
  auto go = GameObject::Create("S");
  go->transform()->set_position(p);
  go->transform()->set_eulerAngles(euler);
  go->transform()->set_localScale(scale);
  return go;
}

// A 2 x 2 quad at y = 0 facing up (the engine's winding).
void Quad(bool facingUp) {
  auto m = At(Vector3::zero())->AddComponent<MeshCollider>();
  // Each triangle in the second list has its last two indices swapped, which turns its face over.
  // For 0, 1, 2 the edges are (0, 0, 2) and (2, 0, 2); their cross product is (0, 4, 0), which
  // points up.
  std::vector<int> up = {0, 1, 2, 0, 2, 3}, down = {0, 2, 1, 0, 3, 2};
  m->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, facingUp ? up : down);
}

// Distances are the centre minus the shape's reach. The scaled sphere shows that the largest scale
// wins: the default radius 0.5 times 3 is 1.5, so 10 - 1.5 = 8.5, though the scale along the ray
// is 1. The upright capsule reaches 0.5 sideways and 1 at its ends, giving 4.5 and 4. The turned
// box meets the ray with an edge, half a diagonal (0.70711) from its centre, and the row expects
// the normal of the +z face there. The offset box gives 5 + 1 - 0.5 = 5.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeRayTest,
    ::testing::Values(
        ShapeCase{"sphere", [] { At({0, 0, 10})->AddComponent<SphereCollider>()->set_radius(1); }, {0, 0, 0},
                  {0, 0, 1}, true, 9, {0, 0, -1}},
        ShapeCase{"sphere_scaled_by_its_object",
                  [] { At({0, 0, 10}, {}, {3, 1, 1})->AddComponent<SphereCollider>(); }, {0, 0, 0}, {0, 0, 1},
                  true, 8.5f, {0, 0, -1}},
        ShapeCase{"capsule_side", [] { At({5, 0, 0})->AddComponent<CapsuleCollider>(); }, {0, 0.2f, 0}, {1, 0, 0},
                  true, 4.5f, {-1, 0, 0}},
        ShapeCase{"capsule_end", [] { At({0, 5, 0})->AddComponent<CapsuleCollider>(); }, {0, 0, 0}, {0, 1, 0},
                  true, 4, {0, -1, 0}},
        ShapeCase{"capsule_along_x",
                  [] {
                    // Lying along x with height 4, its end is at x = -2, so a ray from -10 travels
                    // 8. Upright it would be met at its side after 9.5, so the distance also
                    // proves the direction.
                    auto c = At({0, 0, 0})->AddComponent<CapsuleCollider>();
                    c->set_direction(0);
                    c->set_height(4);
                  },
                  {-10, 0, 0}, {1, 0, 0}, true, 8, {-1, 0, 0}},
        ShapeCase{"box_turned_45", [] { At({5, 0, 0}, {0, 45, 0})->AddComponent<BoxCollider>(); }, {0, 0, 0},
                  {1, 0, 0}, true, 5 - 0.70711f, {-0.70711f, 0, 0.70711f}},
        ShapeCase{"box_centre_offset",
                  [] { At({5, 0, 0})->AddComponent<BoxCollider>()->set_center(Vector3(1, 0, 0)); }, {0, 0, 0},
                  {1, 0, 0}, true, 5.5f, {-1, 0, 0}},
        ShapeCase{"mesh_front_face", [] { Quad(true); }, {0.2f, 5, 0.3f}, {0, -1, 0}, true, 5, {0, 1, 0}},
        ShapeCase{"mesh_back_face_not_hit", [] { Quad(false); }, {0.2f, 5, 0.3f}, {0, -1, 0}, false, 0, {}},
        ShapeCase{"convex_mesh",
                  [] {
                    // The triangle list is empty because a convex shape is built from its corners
                    // alone. The near face is at 5 - 1 = 4.
                    auto m = At({0, 0, 5})->AddComponent<MeshCollider>();
                    m->set_convex(true);
                    m->SetMesh({{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {});
                  },
                  {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
        ShapeCase{"sphere_from_inside", [] { At({0, 0, 0})->AddComponent<SphereCollider>()->set_radius(2); },
                  {0, 0, 0}, {0, 0, 1}, false, 0, {}}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return i.param.name; });

TEST_F(PhysicsTest, RaycastAllGivesEveryHitNearestFirstAndNamesTheBody) {
  // Holds the ray's origin, so it is left out of the results and two hits remain, not three.
  Box("A", Vector3::zero(), Vector3(2, 2, 2));
  Box("B", Vector3(5, 0, 0), Vector3(2, 2, 2));
  auto body = GameObject::Create("Body");
  body->transform()->set_position(Vector3(10, 0, 0));
  body->AddComponent<Rigidbody>()->set_isKinematic(true);
  auto part = GameObject::Create("Part");
  // With false the child keeps its local pose of zero, so it moves to its parent's place at x =
  // 10.
  part->transform()->SetParent(body->transform(), false);
  part->AddComponent<SphereCollider>();
  auto hits = Physics::RaycastAll(Vector3::zero(), Vector3::right(), 100.0f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider()->name(), "B");
  // The default sphere radius is 0.5, so the child is met at 10 - 0.5.
  EXPECT_NEAR(hits[1].distance(), 9.5f, kTol);
  EXPECT_EQ(hits[1].collider()->name(), "Part");
  // For a collider that belongs to a body, the hit's transform is the body's and not that of the
  // child carrying the shape. Without a body, as for B, rigidbody() is empty.
  EXPECT_EQ(hits[1].transform()->name(), "Body");
  EXPECT_EQ(hits[1].rigidbody()->name(), "Body");
  EXPECT_FALSE(hits[0].rigidbody());
}

TEST_F(PhysicsTest, MovedCollidersAreSeenAfterTheNextStepOrASync) {
  auto b = Box("B", Vector3(5, 0, 0), Vector3(2, 2, 2));
  b->transform()->set_position(Vector3(0, 0, 5));
  // Still hits at the old place: moving the transform does not by itself move the collider that
  // queries see.
  EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right(), 100.0f));
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::right(), 100.0f));
  EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100.0f));
  b->set_enabled(false);
  // Disabling takes effect at once, with no step or sync in between, and the collider's bounds
  // become empty.
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100.0f));
  EXPECT_TRUE(b->bounds() == Bounds());
  b->set_enabled(true);
  // Enabling puts the collider back where its transform now is, again without a sync.
  EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100.0f));
  EXPECT_NEAR(b->bounds().center().z, 5.0f, kTol);
  EXPECT_NEAR(b->bounds().size().x, 2.0f, kTol);
}

// ---- sweeps and overlaps -------------------------------------------------------------

TEST_F(PhysicsTest, SphereCastSkipsWhatItStartsInAndStopsAtTheSurface) {
  Box("A", Vector3::zero(), Vector3(2, 2, 2));
  Box("B", Vector3(5, 0, 0), Vector3(2, 2, 2));
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vector3::zero(), 0.5f, Vector3::right(), hit, 100.0f));
  EXPECT_EQ(hit.collider()->name(), "B");
  // The distance is how far the sphere's centre travels, 4 - 0.5 = 3.5, while the contact point
  // lies on the face itself at x = 4.
  EXPECT_NEAR(hit.distance(), 3.5f, 2e-3f);
  EXPECT_NEAR(hit.normal().x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.point().x, 4.0f, 2e-3f);
  // The record still holds the hit on B here, so the zero point checked next shows that a missed
  // sweep clears it too. A length of 3 falls short of the 3.5 needed.
  EXPECT_FALSE(Physics::SphereCast(Vector3::zero(), 0.5f, Vector3::right(), hit, 3.0f));
  EXPECT_TRUE(hit.point() == Vector3::zero());
  // Starting at x = -10 the sphere is outside both boxes, so A is now counted as well.
  EXPECT_EQ(Physics::SphereCastAll(Vector3(-10, 0, 0), 0.5f, Vector3::right(), 100.0f).size(), 2u);
}

TEST_F(PhysicsTest, OverlapAndChecksHonourLayersAndTriggers) {
  Box("A", Vector3::zero(), Vector3(2, 2, 2));
  Box("B", Vector3(5, 0, 0), Vector3(2, 2, 2), 8);
  auto t = Box("T", Vector3(0, 5, 0), Vector3(1, 1, 1));
  t->set_isTrigger(true);
  // A ends at x = 1 and B begins at x = 4, so both faces are 1.5 from the centre: a radius of 1.6
  // reaches both and 1.4 reaches neither.
  EXPECT_EQ(Physics::OverlapSphere(Vector3(2.5f, 0, 0), 1.6f).size(), 2u);
  EXPECT_EQ(Physics::OverlapSphere(Vector3(2.5f, 0, 0), 1.4f).size(), 0u);
  auto onlyB = Physics::OverlapSphere(Vector3(2.5f, 0, 0), 1.6f, 1 << 8);
  ASSERT_EQ(onlyB.size(), 1u);
  EXPECT_EQ(onlyB[0]->name(), "B");
  // The small sphere is wholly inside T and still counts. Overlap checks report what they start
  // in, unlike rays and sweeps.
  EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 5, 0), 0.1f));
  EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 5, 0), 0.1f, Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore));
  // A capsule from above A to above B touches neither; lowered, it touches both.
  EXPECT_FALSE(Physics::CheckCapsule(Vector3(0, 2, 0), Vector3(5, 2, 0), 0.5f));
  // The boxes' tops are at y = 1. At height 2 the capsule's underside is at 1.5 and clears them;
  // at 1.4 it is at 0.9 and cuts in. The mask lets B alone answer here.
  EXPECT_TRUE(Physics::CheckCapsule(Vector3(0, 1.4f, 0), Vector3(5, 1.4f, 0), 0.5f, 1 << 8));
}

// ---- the character controller ----------------------------------------------------------

TEST_F(PhysicsTest, ControllerOnAPlaneIsGroundedWithOneHitNamingThePlanesTag) {
  Floor("Concrete");
  // The feet start 0.05 above the plane, which is nearer than the skin allows.
  auto cc = Controller(Vector3(0, 1.05f, 0));
  EXPECT_EQ(cc->height(), 2.0f);
  EXPECT_EQ(cc->radius(), 0.5f);
  CollisionFlags flags = cc->Move(Vector3(0, -0.1f, 0));
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
  EXPECT_FALSE(HasFlag(flags, CollisionFlags::Sides));
  EXPECT_TRUE(cc->isGrounded());
  auto log = cc->GetComponent<ContactLog>();
  // One move against one surface must give one message, even if the move resolves the contact in
  // several passes.
  ASSERT_EQ(log->hits.size(), 1u);
  EXPECT_EQ(log->hits[0].collider()->tag(), "Concrete");
  EXPECT_EQ(log->hits[0].gameObject()->name(), "Floor");
  EXPECT_NEAR(log->hits[0].normal().y, 1.0f, 1e-3f);
  EXPECT_NEAR(log->hits[0].point().y, 0.0f, 1e-2f);
  // It rests on its skin: the capsule's bottom about skinWidth above the plane.
  float bottom = cc->transform()->position().y - 1.0f;
  // The bottom started at 0.05, so passing this also means that the move lifted the controller out
  // to its skin of about 0.08.
  EXPECT_GT(bottom, 0.07f);
  EXPECT_LT(bottom, 0.09f);
  // A disabled behaviour is not told of contacts.
  log->set_enabled(false);
  // This move touches the floor again, so an unchanged count is due to the disabled log and not to
  // a missing contact.
  cc->Move(Vector3(0, -0.1f, 0));
  EXPECT_EQ(log->hits.size(), 1u);
  // In the air nothing is touched.
  cc->transform()->set_position(Vector3(0, 5, 0));
  // The move starts from the transform's new position without a SyncTransforms. Being grounded is
  // decided afresh by this move, so the earlier contact does not linger.
  EXPECT_EQ(cc->Move(Vector3(0, -0.1f, 0)), CollisionFlags::None);
  EXPECT_FALSE(cc->isGrounded());
}

struct MoveCase {
  std::string name;
  std::function<void(PhysicsTest&)> scene;
  Vector3 start;
  Vector3 motion;  // per move
  int moves;
  // Needs to appear in at least one of the moves, not in the last one.
  CollisionFlags mustHave;
  // Its start is the position after settling, which differs from the row's own start.
  std::function<void(const Vector3& start, const Vector3& end)> check;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class ControllerMoveTest : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ControllerMoveTest, Moves) {
  const MoveCase& c = GetParam();
  c.scene(*this);
  auto cc = Controller(c.start);
  // Drops by at most 40 * 0.2 = 8 and stops at the first contact, so the measured moves begin on
  // the ground with the skin gap already in place.
  for (int i = 0; i < 40 && !cc->isGrounded(); ++i) cc->Move(Vector3(0, -0.2f, 0));  // settle first
  ASSERT_TRUE(cc->isGrounded());
  const Vector3 start = cc->transform()->position();
  CollisionFlags seen = CollisionFlags::None;
  // Flags are gathered over all moves, since a contact such as the ceiling may show up in some
  // moves and not in others.
  for (int i = 0; i < c.moves; ++i) seen |= cc->Move(c.motion);
  EXPECT_TRUE(HasFlag(seen, c.mustHave)) << static_cast<int>(seen);
  c.check(start, cc->transform()->position());
}

void Wall(PhysicsTest& t) {
  t.Floor();
  // It runs from z = -10 to 10, so a controller sliding 2 along it does not come to its end.
  t.Box("Wall", Vector3(2, 1, 0), Vector3(1, 4, 20));  // its face at x = 1.5
}

// Takes negative degrees for the rise towards -x that the ramp rows walk up.
Ref<BoxCollider> Slope(PhysicsTest& t, float degrees, const std::string& name = "Slope") {
  // Rising towards -x; its top face passes through the origin.
  auto s = t.Box(name, Vector3::zero(), Vector3(20, 1, 20));
  s->transform()->set_eulerAngles(Vector3(0, 0, degrees));
  // Shifts the box half its thickness along its own down direction, which brings the top face to
  // the origin. For -30 degrees the centre goes to about (-0.25, -0.433, 0). The rotation must be
  // set first, as it is read here.
  s->transform()->set_position(s->transform()->rotation() * Vector3(0, -0.5f, 0));
  Physics::SyncTransforms();  // moved after it joined the world
  return s;
}

// Expected rests subtract the radius 0.5, or the half height 1, and the skin 0.08 from the
// surface. The free motion would pass each obstacle: ten moves of 0.2 give 2, yet the wall holds x
// at 1.5 - 0.5 - 0.08 = 0.92. Most rows push down a little in every move, which keeps the
// controller on the ground.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerMoveTest,
    ::testing::Values(
        MoveCase{"into_a_wall_gives_sides", Wall, {0, 1.1f, 0}, {0.2f, -0.05f, 0}, 10, CollisionFlags::Sides,
                 [](const Vector3&, const Vector3& p) { EXPECT_NEAR(p.x, 1.5f - 0.5f - 0.08f, 0.01f); }},
        MoveCase{"slides_along_a_wall", Wall, {0, 1.1f, 0}, {0.2f, -0.05f, 0.2f}, 10, CollisionFlags::Sides,
                 [](const Vector3&, const Vector3& p) {
                   EXPECT_LT(p.x, 1.0f);
                   // Ten moves of 0.2 give the full 2 along z: the wall takes away the part of the
                   // motion that runs into it and leaves the rest.
                   EXPECT_NEAR(p.z, 2.0f, 0.05f);
                 }},
        MoveCase{"ceiling_gives_above",
                 [](PhysicsTest& t) {
                   t.Floor();
                   // Three moves of 0.3 would lift the centre from about 1.08 to 1.98, so it must
                   // be stopped, at 1.42.
                   t.Box("Ceiling", Vector3(0, 3, 0), Vector3(10, 1, 10));  // underside at 2.5
                 },
                 {0, 1.1f, 0}, {0, 0.3f, 0}, 3, CollisionFlags::Above,
                 [](const Vector3&, const Vector3& p) { EXPECT_NEAR(p.y, 2.5f - 1.0f - 0.08f, 0.01f); }},
        MoveCase{"steps_onto_a_low_step",
                 [](PhysicsTest& t) {
                   t.Floor();
                   t.Box("Step", Vector3(3, 0.1f, 0), Vector3(2, 0.2f, 4));
                 },
                 {0, 1.1f, 0}, {0.1f, -0.1f, 0}, 30, CollisionFlags::Below,
                 [](const Vector3&, const Vector3& p) {
                   // The step covers x = 2 to 4, and thirty moves of 0.1 end near 3, so the
                   // controller stands on top. Its centre is then at 0.2 + 1.08 = 1.28.
                   EXPECT_GT(p.x, 2.5f);
                   EXPECT_NEAR(p.y, 0.2f + 1.08f, 0.01f);
                 }},
        MoveCase{"stopped_by_a_high_step",
                 [](PhysicsTest& t) {
                   t.Floor();
                   // The top is at 0.5 against 0.2 in the row before, so the default step height
                   // has to lie between the two for both rows to pass.
                   t.Box("Step", Vector3(3, 0.25f, 0), Vector3(2, 0.5f, 4));
                 },
                 {0, 1.1f, 0}, {0.1f, -0.1f, 0}, 30, CollisionFlags::Sides,
                 [](const Vector3&, const Vector3& p) { EXPECT_LT(p.x, 2.0f - 0.5f); }},
        MoveCase{"walks_up_a_30_degree_ramp", [](PhysicsTest& t) { Slope(t, -30); }, {2, 1, 0},
                 {-0.1f, -0.1f, 0}, 20, CollisionFlags::Below,
                 [](const Vector3& start, const Vector3& p) {
                   // The slope takes nothing from the horizontal motion: 20 * 0.1 = 2 along x, and
                   // the height gained is 2 * tan(30) = 1.155.
                   EXPECT_NEAR(p.x, start.x - 2.0f, 0.05f);
                   EXPECT_NEAR(p.y - start.y, 2.0f * std::tan(30.0f * Mathf::Deg2Rad), 0.05f);
                 }},
        MoveCase{"cannot_climb_a_50_degree_slope", [](PhysicsTest& t) { Slope(t, -50); }, {2, 1, 0},
                 {-0.1f, -0.1f, 0}, 20, CollisionFlags::Below,
                 [](const Vector3& start, const Vector3& p) {
                   // The default slope limit lies between the two ramps. Some slipping back is
                   // allowed, but less than 0.2 of the 2 asked for may be gained.
                   EXPECT_GT(p.x, start.x - 0.2f);
                   EXPECT_LT(p.y, start.y + 0.2f);
                 }}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return i.param.name; });

TEST_F(PhysicsTest, ControllerVelocityIsTheMoveOverTheDeltaTime) {
  Floor();
  auto cc = Controller(Vector3(0, 1.1f, 0));
  // Velocity is divided by Time::deltaTime(), so a step is run before any move is measured.
  world_.Step();
  // Settles the controller onto the floor, so the measured move is purely sideways.
  cc->Move(Vector3(0, -0.2f, 0));
  Vector3 before = cc->transform()->position();
  cc->Move(Vector3(0.1f, 0, 0));
  Vector3 after = cc->transform()->position();
  EXPECT_NEAR(after.x - before.x, 0.1f, 1e-4f);
  // Reflects the latest move alone, not the drop before it. With a delta time of 0.02 this is 0.1
  // / 0.02 = 5.
  EXPECT_NEAR(cc->velocity().x, 0.1f / Time::deltaTime(), 1e-2f);
}

TEST_F(PhysicsTest, ControllerEnteringATriggerTellsBothSides) {
  Floor();
  auto trigger = Box("Zone", Vector3(3, 1, 0), Vector3(2, 2, 2));
  trigger->set_isTrigger(true);
  auto zoneLog = trigger->gameObject()->AddComponent<ContactLog>();
  auto cc = Controller(Vector3(0, 1.1f, 0));
  auto log = cc->GetComponent<ContactLog>();
  // The zone covers x = 2 to 4, and the radius of 0.5 widens the contact to 1.5 to 4.5. Fifty
  // moves of 0.1 end at 5, past the far side, so the exit is reached too. Stepping after every
  // move lets the physics see each position.
  for (int i = 0; i < 50; ++i) {
    cc->Move(Vector3(0.1f, -0.01f, 0));
    world_.Step();
  }
  EXPECT_EQ(zoneLog->Count("TriggerEnter Player"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerExit Player"), 1);
  EXPECT_GT(zoneLog->Count("TriggerStay Player"), 5);
  EXPECT_EQ(log->Count("TriggerEnter Zone"), 1);
  EXPECT_EQ(log->Count("TriggerExit Zone"), 1);
  EXPECT_EQ(log->Count("CollisionEnter Floor"), 0);  // a controller is not a body
}

TEST_F(PhysicsTest, ControllerInactiveMoveIsAnError) {
  auto cc = Controller(Vector3(0, 1, 0));
  cc->set_enabled(false);
  // Asks for a sideways move of 1, so the position checked at the end would show it if the call
  // did more than log.
  EXPECT_EQ(cc->Move(Vector3(1, 0, 0)), CollisionFlags::None);
  EXPECT_TRUE(Log::Contains(LogType::Error, "CharacterController.Move called on inactive controller"));
  EXPECT_NEAR(cc->transform()->position().x, 0.0f, kTol);
}

// ---- rigid bodies --------------------------------------------------------------------

TEST_F(PhysicsTest, DroppedBoxComesToRestOnTheFloorWithOneCollisionEnter) {
  auto floor = Floor();
  auto floorLog = floor->gameObject()->AddComponent<ContactLog>();
  auto box = Box("Crate", Vector3(0, 3, 0), Vector3::one());
  auto boxLog = box->gameObject()->AddComponent<ContactLog>();
  auto rb = box->gameObject()->AddComponent<Rigidbody>();
  // 150 steps are 3 seconds. The fall of 2.5 takes about 0.71, which leaves ample time to settle
  // and fall asleep.
  world_.Step(150);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(boxLog->Count("CollisionEnter Floor"), 1);
  EXPECT_EQ(floorLog->Count("CollisionEnter Crate"), 1);
  // A sleeping body still counts as touching, so going to rest must not be reported as an exit.
  EXPECT_EQ(boxLog->Count("CollisionExit Floor"), 0);
  ASSERT_EQ(boxLog->collisionEnters.size(), 1u);
  const Collision& hit = boxLog->collisionEnters[0];
  // Falling 2.5: about sqrt(2 * 9.81 * 2.5) = 7 on impact, the floor seen rising towards the box.
  EXPECT_NEAR(hit.relativeVelocity().y, 7.0f, 0.4f);
  ASSERT_GT(hit.contactCount(), 0);
  // Normals point from the other object towards the receiver, so the crate sees up and the floor,
  // for the same contact, sees down.
  EXPECT_NEAR(hit.GetContact(0).normal().y, 1.0f, 1e-3f);
  EXPECT_EQ(hit.GetContact(0).thisCollider()->name(), "Crate");
  // In the floor's copy the roles are swapped: collider and body are those of the crate.
  EXPECT_EQ(floorLog->collisionEnters[0].rigidbody()->name(), "Crate");
  EXPECT_NEAR(floorLog->collisionEnters[0].GetContact(0).normal().y, -1.0f, 1e-3f);
  EXPECT_THROW(hit.GetContact(99), IndexOutOfRangeException);
}

struct ForceCase {
  std::string name;
  ForceMode mode;
  float expectedVx;  // after one step, mass 2, force 10, dt 0.02
};
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ActsInTheNextStep) {
  auto box = Box("Crate", Vector3(0, 10, 0), Vector3::one());
  auto rb = box->gameObject()->AddComponent<Rigidbody>();
  rb->set_mass(2);
  rb->set_useGravity(false);
  rb->AddForce(Vector3(10, 0, 0), GetParam().mode);
  // Forces wait for the next step in every mode, even the two that change velocity outright.
  EXPECT_EQ(rb->velocity().x, 0.0f);
  world_.Step();
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedVx, 1e-4f);
}

// Force uses mass and time: 10 / 2 * 0.02 = 0.1. Acceleration leaves out mass: 10 * 0.02 = 0.2.
// Impulse leaves out time: 10 / 2 = 5. Velocity change uses neither: 10.
INSTANTIATE_TEST_SUITE_P(Cases, ForceModeTest,
                         ::testing::Values(ForceCase{"force", ForceMode::Force, 0.1f},
                                           ForceCase{"acceleration", ForceMode::Acceleration, 0.2f},
                                           ForceCase{"impulse", ForceMode::Impulse, 5.0f},
                                           ForceCase{"velocity_change", ForceMode::VelocityChange, 10.0f}),
                         [](const ::testing::TestParamInfo<ForceCase>& i) { return i.param.name; });

TEST_F(PhysicsTest, GravityDragAndConstraintsAsTheEngineAppliesThem) {
  // The callers space the unit boxes 3 apart in x, so they do not touch and each shows one setting
  // by itself.
  auto make = [&](const std::string& name, float x) {
    auto b = Box(name, Vector3(x, 10, 0), Vector3::one());
    return b->gameObject()->AddComponent<Rigidbody>();
  };
  auto falling = make("Falling", 0);
  auto floating = make("Floating", 3);
  floating->set_useGravity(false);
  auto dragged = make("Dragged", 6);
  dragged->set_useGravity(false);
  dragged->set_drag(1);
  dragged->set_velocity(Vector3(10, 0, 0));
  auto pinned = make("Pinned", 9);
  pinned->set_constraints(RigidbodyConstraints::FreezePositionY);
  auto kinematic = make("Kinematic", 12);
  kinematic->set_isKinematic(true);
  EXPECT_TRUE(Physics::gravity() == Vector3(0, -9.81f, 0));
  world_.Step();
  EXPECT_NEAR(falling->velocity().y, -9.81f * 0.02f, 1e-4f);
  EXPECT_NEAR(floating->velocity().y, 0.0f, 1e-6f);
  // Drag scales the velocity by 1 - drag * dt, giving 9.8. An exponential decay would give about
  // 9.802, which this tolerance tells apart.
  EXPECT_NEAR(dragged->velocity().x, 10.0f * (1 - 0.02f), 1e-4f);
  EXPECT_NEAR(pinned->transform()->position().y, 10.0f, 1e-5f);
  EXPECT_NEAR(kinematic->transform()->position().y, 10.0f, 1e-6f);
  // The target is reached in full by the next step, a rise of 1 that gravity and mass have no part
  // in.
  kinematic->MovePosition(Vector3(12, 11, 0));
  world_.Step();
  EXPECT_NEAR(kinematic->transform()->position().y, 11.0f, 1e-5f);
  Physics::set_gravity(Vector3::zero());
  float vy = falling->velocity().y;
  world_.Step();
  // New gravity applies from the next step on. The body keeps the speed it had, since no drag was
  // set on it.
  EXPECT_NEAR(falling->velocity().y, vy, 1e-5f);
}

TEST_F(PhysicsTest, BodyFallingThroughATriggerEntersStaysAndExitsOnce) {
  auto zone = Box("Zone", Vector3(0, 5, 0), Vector3(4, 2, 4));
  zone->set_isTrigger(true);
  auto zoneLog = zone->gameObject()->AddComponent<ContactLog>();
  auto ball = GameObject::Create("Ball");
  ball->transform()->set_position(Vector3(0, 8, 0));
  ball->AddComponent<SphereCollider>()->set_radius(0.25f);
  auto ballLog = ball->AddComponent<ContactLog>();
  ball->AddComponent<Rigidbody>();
  // A static collider next to the static trigger never pairs with it.
  Box("Post", Vector3(2.5f, 5, 0), Vector3(1, 1, 1));
  // The ball touches the zone while its centre is between y = 6.25 and 3.75. From 8 it gets there
  // after about 0.60 seconds and is out after 0.93, roughly 16 steps, well within the 2 seconds
  // run here.
  world_.Step(100);
  EXPECT_EQ(zoneLog->Count("TriggerEnter Ball"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerExit Ball"), 1);
  EXPECT_GT(zoneLog->Count("TriggerStay Ball"), 3);
  EXPECT_EQ(ballLog->Count("TriggerEnter Zone"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerEnter Post"), 0);
  // Enter before every stay, exit after.
  auto first = std::find(zoneLog->events.begin(), zoneLog->events.end(), "TriggerEnter Ball");
  // Finds the first stay, so placing the enter before it places it before all of them.
  auto stay = std::find(zoneLog->events.begin(), zoneLog->events.end(), "TriggerStay Ball");
  auto exit = std::find(zoneLog->events.begin(), zoneLog->events.end(), "TriggerExit Ball");
  EXPECT_LT(first, stay);
  EXPECT_LT(stay, exit);
}

TEST_F(PhysicsTest, LayerMatrixLetsABodyFallThroughTheFloor) {
  Floor();
  auto box = Box("Ghost", Vector3(0, 2, 0), Vector3::one(), 9);
  box->gameObject()->AddComponent<Rigidbody>();
  Physics::IgnoreLayerCollision(0, 9);
  // Asked with the layers the other way round, because the matrix has to be symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
  world_.Step(60);
  // In 1.2 seconds a free fall covers about 7, so the box ends far below; had the floor held it,
  // it would rest at 0.5.
  EXPECT_LT(box->transform()->position().y, -1.0f);
}

TEST_F(PhysicsTest, IgnoreCollisionPairAndMovingTheTransformTeleports) {
  auto floor = Floor();
  auto box = Box("Crate", Vector3(0, 2, 0), Vector3::one());
  auto rb = box->gameObject()->AddComponent<Rigidbody>();
  world_.Step(80);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
  // Moves a body that has already come to rest. The step must take the new position over and not
  // write the old one back.
  box->transform()->set_position(Vector3(0, 3, 0));
  world_.Step();
  // One step of falling costs about 0.004, so the box is still almost at 3.
  EXPECT_GT(box->transform()->position().y, 2.9f);
  // Affects this pair alone, whereas the layer matrix covers whole layers. The two objects may be
  // named in either order, as the next line shows.
  Physics::IgnoreCollision(*box, *floor);
  EXPECT_TRUE(Physics::GetIgnoreCollision(*floor, *box));
  world_.Step(60);
  EXPECT_LT(box->transform()->position().y, -1.0f);
}

// ---- layers and scene data ---------------------------------------------------------------

class LayerFileTest : public PhysicsTest {
 protected:
  // Remembers the root before a test replaces it, since both it and the layer settings are shared
  // beyond the fixture.
  LayerFileTest() : saved_(Resources::root()) {}
  ~LayerFileTest() override {
    // The root goes back first, because Reload reads the layer file from whatever root is set.
    Resources::SetRoot(saved_);
    LayerSettings::Reload();
  }
  std::string saved_;
};

TEST_F(LayerFileTest, ProjectLayersByNameAndNumber) {
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  LayerSettings::Reload();
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  int blocking = LayerMask::NameToLayer("Blocking");
  ASSERT_GE(blocking, 8);
  EXPECT_EQ(LayerMask::LayerToName(blocking), "Blocking");
  // An unknown name adds no bit, so it does not spoil the mask built from the others. Default is
  // layer 0 and contributes 1 << 0 = 1.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Blocking", "NoSuchLayer"}), 1 | (1 << blocking));
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST_F(LayerFileTest, MalformedSettingsAreReportedAndReadAsMissing) {
  const std::string dir = ::testing::TempDir() + "/layers_bad";
  std::filesystem::create_directories(dir + "/project");
  struct Bad {
    const char* text;
    const char* message;
  };
  for (const Bad& bad : {Bad{"{ not json", "bad JSON"}, Bad{R"({"layers": {"40": "Far"}})", "not a layer number"},
                         Bad{R"({"layers": {"8": "A", "9": "A"}})", "names two layers"},
                         Bad{R"({"ignoreCollisions": [["Default", "Nope"]]})", "unknown layer 'Nope'"}}) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Reload reads it. Each round overwrites the file of the round before.
    std::ofstream(dir + "/project/layers.json") << bad.text;
    // Without this, a message from an earlier round could satisfy the check below.
    Log::Clear();
    Resources::SetRoot(dir);
    LayerSettings::Reload();
    EXPECT_TRUE(Log::Contains(LogType::Error, bad.message)) << bad.text;
    // The built-in names remain, as if there were no file.
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    // A bad file is refused as a whole: in the duplicate case not even the first "A", on layer 8,
    // is kept.
    EXPECT_EQ(LayerMask::NameToLayer("A"), -1);
    EXPECT_TRUE(LayerSettings::Collides(0, 0));
  }
  std::ifstream kept(dir + "/project/layers.json");
  EXPECT_TRUE(kept.good());  // the bad file is left alone
  std::string error;
  EXPECT_TRUE(LayerSettings::LoadFromJson(Json::parse(R"({"layers": {"8": "A", "9": "B"},
      "ignoreCollisions": [["A", "B"]]})"), &error));
  EXPECT_FALSE(LayerSettings::Collides(8, 9));
  // Ignoring the pair A and B leaves each layer colliding with itself.
  EXPECT_TRUE(LayerSettings::Collides(8, 8));
}

TEST_F(PhysicsTest, SceneDataDeclaresColliderAndBodyFields) {
  Json doc = Json::parse(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
    {"name": "Crate", "position": [0, 2, 0], "components": [
      {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [1, 1, 1]}},
      {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "constraints": 112}}]},
    {"name": "Zone", "components": [{"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}}]},
    {"name": "Off", "components": [{"type": "CapsuleCollider", "fields": {"enabled": false, "direction": 2}}]},
    {"name": "Player", "position": [5, 1.1, 0], "components": [
      {"type": "CharacterController", "fields": {"height": 1.8, "radius": 0.4, "slopeLimit": 40}}]}
  ]})");
  auto staged = SceneLoader::Load(doc, "inline.json");
  // Loading gives a staged scene; committing puts its objects into the active one, and the lookups
  // by name come after that.
  staged.Commit(world_.activeScene().handle);
  auto crate = GameObject::Find("Crate");
  auto rb = crate->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass(), 3.0f);
  EXPECT_EQ(rb->drag(), 0.5f);
  // The data gives constraints as the number 112, which has to match this enum value.
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
  EXPECT_TRUE(GameObject::Find("Zone")->GetComponent<SphereCollider>()->isTrigger());
  // A collider whose data says it is disabled must not join the physics world when it is loaded.
  EXPECT_FALSE(GameObject::Find("Off")->GetComponent<CapsuleCollider>()->registered());
  auto cc = GameObject::Find("Player")->GetComponent<CharacterController>();
  EXPECT_EQ(cc->slopeLimit(), 40.0f);
  // Uses the loaded height: 1.1 - 1.8 / 2 puts the feet at 0.2, so a drop of 0.2 brings them to
  // the floor.
  EXPECT_TRUE(HasFlag(cc->Move(Vector3(0, -0.2f, 0)), CollisionFlags::Below));
  world_.Step(60);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
}

}  // namespace

// Receivers are looked up once per object and follow its components as they change.
TEST_F(PhysicsTest, TriggerReceiversFollowComponentsAddedAndRemovedMidContact) {
  auto zone = Box("Zone", Vector3(0, 5, 0), Vector3(4, 4, 4));
  zone->set_isTrigger(true);
  auto first = zone->gameObject()->AddComponent<ContactLog>();
  auto ball = GameObject::Create("Ball");
  ball->transform()->set_position(Vector3(0, 8, 0));
  ball->AddComponent<SphereCollider>()->set_radius(0.25f);
  ball->AddComponent<Rigidbody>();
  // Stops in the step that reports the entry, so the ball is still near the zone's top and several
  // steps of contact lie ahead.
  ASSERT_TRUE(world_.RunUntil([&] { return first->Count("TriggerEnter Ball") == 1; }, 200));
  auto second = zone->gameObject()->AddComponent<ContactLog>();
  world_.Step();
  // It gets a stay and not an enter: the contact is older than the receiver, and no enter is made
  // up for it.
  EXPECT_EQ(second->Count("TriggerStay Ball"), 1) << "a receiver added mid-contact hears the next step";
  // The first log is gone from here on, so the later conditions look at the second one alone.
  Object::DestroyImmediate(first);
  const int secondBefore = second->Count("TriggerStay Ball");
  world_.Step();
  // Exactly one more per step: removing a neighbour neither silences the remaining receiver nor
  // makes it hear twice.
  EXPECT_EQ(second->Count("TriggerStay Ball"), secondBefore + 1);
  ASSERT_TRUE(world_.RunUntil([&] { return second->Count("TriggerExit Ball") == 1; }, 200));
  // Even over the whole contact the late receiver gets its exit without ever having had an enter,
  // so receivers must not count on the two coming in pairs.
  EXPECT_EQ(second->Count("TriggerEnter Ball"), 0);
}
