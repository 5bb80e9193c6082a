// A beam's physics volume, the 2D clipping line it is cut with, and the skew handle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics2d.h"
#include "game/effects/light_shaft_occlusion.h"
#include "game/effects/light_shaft_volume_collider.h"
#include "light_shaft_fixture.h"

using namespace game;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using lightshaft_test::BeamWorld;

namespace {

class VolumeColliderTest : public BeamWorld {
 protected:
  // The base SetUp runs first because the rest builds on its world. The occlusion flag is static,
  // so writing it once here covers the occluders a test creates later.
  void SetUp() override {
    BeamWorld::SetUp();
    WriteConfig();
    LightShaftOcclusionBase::RandomFirstFrame = false;
  }
  // Points are compared index by index, so their order and starting corner matter as well as their
  // positions. A size mismatch leaves this helper before the loop can read past the shorter list,
  // but the calling test goes on.
  static void ExpectPoints(const std::vector<Vector2>& got, const std::vector<Vector2>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << what << " point " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << what << " point " << i;
    }
  }
};

TEST_F(VolumeColliderTest, ThreeDimensionalBeamGetsAConvexConeTriggerAndStops) {
  struct Case {
    bool custom;
    // A beam with shared geometry gets 8 sides. A custom beam keeps its own count up to a limit of
    // 8, so 5 stays 5 and 12 becomes 8.
    int sides, expectedSides;
  } cases[] = {{false, 0, 8}, {true, 5, 5}, {true, 12, 8}};
  for (const Case& c : cases) {
    Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
    if (c.custom) {
      beam->MeshSource = LightShaftMeshSource::Custom;
      beam->OwnSides = c.sides;
    }
    Ref<LightShaftVolumeCollider> v = beam->gameObject()->AddComponent<LightShaftVolumeCollider>();
    // Halves the volume's length, so a beam of length 3 ends at z = 1.5.
    v->LengthScale = 0.5f;
    world->Step();
    // With no occluder to follow, the component builds its shape once and then disables itself.
    EXPECT_FALSE(v->enabled());
    Ref<engine::MeshCollider> mc = beam->GetComponent<engine::MeshCollider>();
    ASSERT_TRUE(mc);
    EXPECT_TRUE(mc->convex());
    EXPECT_TRUE(mc->isTrigger());
    ASSERT_TRUE(mc->sharedMesh());
    float maxZ = 0, maxR = 0;
    for (const Vector3& p : mc->vertices()) {
      maxZ = std::max(maxZ, p.z);
      // Only vertices on the far ring count towards the radius. Halfway along the beam it is (0.1
      // + 0.9459) / 2 = 0.5230.
      if (std::fabs(p.z - 1.5f) < 1e-5f) maxR = std::max(maxR, Vector2(p.x, p.y).magnitude());
    }
    EXPECT_NEAR(maxZ, 1.5f, 1e-5f) << c.sides;
    EXPECT_NEAR(maxR, 0.5230f, 1e-4f) << c.sides;
    // Two rings of the side count, no cap, single-sided.
    EXPECT_EQ(mc->vertices().size(), static_cast<size_t>(2 * c.expectedSides)) << c.sides;
  }
}

TEST_F(VolumeColliderTest, TwoDimensionalBeamWithoutOccluderIsAFixedQuad) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  beam->SpaceKind = 1;
  Ref<LightShaftVolumeCollider> v = beam->gameObject()->AddComponent<LightShaftVolumeCollider>();
  world->Step();
  EXPECT_FALSE(v->enabled());
  ASSERT_TRUE(v->Polygon());
  // In 2D, x runs along the beam and y across it. The corners go counterclockwise from the lower
  // near one, with half widths of 0.1 at the source and 3 * tan(17.5) = 0.9459 at the end.
  ExpectPoints(v->Polygon()->points(), {{0, -0.1f}, {3, -0.9459f}, {3, 0.9459f}, {0, 0.1f}}, "quad");
  EXPECT_TRUE(v->Polygon()->isTrigger());
}

TEST_F(VolumeColliderTest, OccluderPlaneCutsTheTwoDimensionalVolume) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  beam->SpaceKind = 1;
  Ref<LightShaftRaycastOcclusion> o = beam->gameObject()->AddComponent<LightShaftRaycastOcclusion>();
  o->SpaceKind = 1;
  Ref<LightShaftVolumeCollider> v = beam->gameObject()->AddComponent<LightShaftVolumeCollider>();
  world->Step();
  EXPECT_TRUE(v->WillTrackOcclusion());
  // An occluder on the same object keeps the component enabled, because the shape may have to be
  // cut again later.
  EXPECT_TRUE(v->enabled());
  // At x = 1 the half width is a third of the way from 0.1 to 0.9459, which is 0.1 + 0.8459 / 3 =
  // 0.38197.
  const std::vector<Vector2> cut{{0, -0.1f}, {1, -0.38197f}, {1, 0.38197f}, {0, 0.1f}};
  for (float facing : {1.0f, -1.0f}) {
    // Both signs describe the same plane at x = 1, since facing * 1 - facing = 0. The part next to
    // the source must survive whichever way the normal points.
    o->WorldPlane = engine::Plane(Vector3(facing, 0, 0), -facing);
    // WorldPlane was assigned directly, without an occlusion update, so the shape has to be
    // rebuilt by hand.
    v->Generate();
    ExpectPoints(v->Polygon()->points(), cut, facing > 0 ? "facing +x" : "facing -x");
  }
  // A plane across the 2D plane's depth does not cut it.
  o->WorldPlane = engine::Plane(Vector3(0, 0, 1), -1.0f);
  v->Generate();
  EXPECT_EQ(v->Polygon()->points().size(), 4u);
  EXPECT_NEAR(v->Polygon()->points()[1].x, 3.0f, 1e-5f);
}

TEST_F(VolumeColliderTest, TwoDimensionalVolumeFollowsEveryOcclusionUpdate) {
  // A 2D wall at x = 2 across the beam.
  Ref<engine::GameObject> wall = engine::GameObject::Create("Wall");
  // The wall is 1 wide, so its near face lies at 2.5 - 0.5 = 2. Moving its centre to 1.5 later
  // brings that face to 1.
  wall->transform()->set_position({2.5f, 0, 0});
  wall->AddComponent<engine::BoxCollider2D>()->set_size({1, 5});
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  beam->SpaceKind = 1;
  Ref<LightShaftRaycastOcclusion> o = beam->gameObject()->AddComponent<LightShaftRaycastOcclusion>();
  o->SpaceKind = 1;
  // No shift, so the cut falls exactly on the surface that was hit.
  o->PlaneShift = 0;
  Ref<LightShaftVolumeCollider> v = beam->gameObject()->AddComponent<LightShaftVolumeCollider>();
  world->Step();
  // Generate is not called in this test: refreshing the occlusion must itself lead the collider to
  // rebuild its polygon.
  o->RefreshOcclusionNow();
  EXPECT_EQ(o->LatestHit.Name(), "Wall");
  EXPECT_TRUE(o->LatestHit.Collider2D);
  const auto& pts = v->Polygon()->points();
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_NEAR(pts[1].x, 2.0f, 1e-5f);
  wall->transform()->set_position({1.5f, 0, 0});
  o->RefreshOcclusionNow();
  // The points are fetched again instead of read through pts, which refers to the polygon as it
  // was before the rebuild.
  EXPECT_NEAR(v->Polygon()->points()[1].x, 1.0f, 1e-5f);
}

TEST(LightShaftPlane2DTest, LinesIntersectAndClip) {
  const LightShaftPlane2D right(Vector2(1, 0), -1.0f);  // x > 1 is positive
  EXPECT_EQ(right.Intersect({0, 0}, {2, 0}), Vector2(1, 0));
  EXPECT_EQ(right.Intersect({0, 0}, {0, 2}), Vector2(0, 1));  // parallel: the midpoint
  EXPECT_EQ(right.ClosestPoint({3, 5}), Vector2(1, 5));
  // Every corner has x of at least 2, on the positive side of the line, so clipping returns the
  // square with its corners in the same order. The flipped copy puts them all on the negative side
  // and leaves nothing.
  const std::vector<Vector2> square{{2, 0}, {3, 0}, {3, 1}, {2, 1}};
  EXPECT_EQ(right.ClipPolygon(square), square);
  LightShaftPlane2D left = right;
  left.Flip();
  EXPECT_TRUE(left.ClipPolygon(square).empty());
  // An empty polygon is an error, not an empty result, so callers must pass at least one point.
  EXPECT_THROW(right.ClipPolygon({}), engine::IndexOutOfRangeException);
  // Both points have x = 1, so the line matches the one built by hand above: 1 * 1 - 1 = 0 at
  // each.
  const LightShaftPlane2D fromPoints = LightShaftPlane2D::FromPoints({1, 0, 0}, {1, 1, 0});
  EXPECT_EQ(fromPoints.Normal, Vector2(1, 0));
  EXPECT_FLOAT_EQ(fromPoints.Distance, -1.0f);
  EXPECT_EQ(right.ToString(), "normal (1.000, 0.000), distance -1.000");
}

TEST_F(VolumeColliderTest, SkewHandleAimsACustomBeam) {
  Ref<LightShaft> beam = MakeBeam("Beam", {1, 0, 0}, false);
  beam->MeshSource = LightShaftMeshSource::Custom;
  beam->ReapplyEveryFrame = true;
  Ref<engine::GameObject> h = engine::GameObject::Create("Handle");
  h->transform()->set_position({3, 0, 1});
  Ref<LightShaftSkewHandle> handle = h->AddComponent<LightShaftSkewHandle>();
  handle->Beam = beam;
  handle->FollowEveryFrame = true;
  world->Step();
  EXPECT_FALSE(handle->IsOnBeamObject());
  // The skew is the handle's offset from the beam, (3, 0, 1) - (1, 0, 0), and is not normalised.
  EXPECT_EQ(beam->LocalSkewDirection, Vector3(2, 0, 1));
  h->transform()->set_position({1, 2, 1});
  world->Step();
  EXPECT_EQ(beam->LocalSkewDirection, Vector3(0, 2, 1));

  // Shared geometry cannot be skewed: nothing changes.
  beam->MeshSource = LightShaftMeshSource::Shared;
  h->transform()->set_position({5, 5, 5});
  // Neither following each frame nor the direct call may write the direction now. An update would
  // have given (4, 5, 5).
  world->Step();
  handle->SetDirectionIfPossible();
  EXPECT_EQ(beam->LocalSkewDirection, Vector3(0, 2, 1));
}

}  // namespace
