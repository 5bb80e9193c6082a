/*
 * Exercises rectangles, boxes, planes and rays through small cases whose answers can be worked out
 * by hand. The tests share no state, but the ray tests for boxes and planes rely on Ray
 * normalising its direction, which makes the returned distances world units. Several cases sit
 * exactly on an edge or face, since the types differ there: a rectangle leaves out its max edge, a
 * box includes its faces.
 */
#include <gtest/gtest.h>

#include "support/expect_math.h"

#include "engine/math/bounds.h"
#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"

namespace engine {
namespace {

TEST(RectTest, EdgesAndSetters) {
  Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.xMax(), 40.0f);
  EXPECT_EQ(r.center().y, 40.0f);
  r.set_xMin(0);  // the max edge stays
  EXPECT_EQ(r.width(), 40.0f);
  EXPECT_EQ(r.xMax(), 40.0f);
  r.set_yMax(100);
  EXPECT_EQ(r.height(), 80.0f);
  // Moving the centre keeps the size, so with a width of 40 the left edge lands at 0 - 20 = -20.
  r.set_center({0, 0});
  EXPECT_EQ(r.x(), -20.0f);
  EXPECT_EQ(r.size().x, 40.0f);
  // The arguments are two corners, not a corner and a size: width is 4 - 1 = 3 and height 8 - 2 =
  // 6.
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
  EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
}

TEST(RectTest, ContainsAndOverlaps) {
  Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Contains(Vector2(0, 0)));     // min edges inside
  EXPECT_FALSE(r.Contains(Vector2(10, 5)));   // max edges outside
  EXPECT_TRUE(r.Contains(Vector3(5, 5, 99)));  // z ignored
  // A negative size spans 0 to 10 on both axes, yet contains nothing unless the caller passes true
  // to allow inversion.
  Rect inverted(10, 10, -10, -10);
  EXPECT_FALSE(inverted.Contains(Vector3(5, 5, 0)));
  EXPECT_TRUE(inverted.Contains(Vector3(5, 5, 0), true));
  EXPECT_TRUE(r.Overlaps(Rect(9, 9, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching is not overlapping
  EXPECT_FALSE(r.Overlaps(Rect(15, 5, -10, 2)));
  EXPECT_TRUE(r.Overlaps(Rect(15, 5, -10, 2), true));
  // 12 of 10 would be 1.2, so the result is clamped to 1.
  EXPECT_EQ(Rect::PointToNormalized(r, {5, 12}).y, 1.0f);
  EXPECT_EQ(Rect::NormalizedToPoint(r, {0.25f, 0.5f}).x, 2.5f);
}

TEST(BoundsTest, GrowAndQuery) {
  Bounds b(Vector3(0, 0, 0), Vector3(2, 2, 2));  // size, not extents
  ExpectNear(b.extents(), {1, 1, 1});
  // Just the face that is too near moves: x now runs from -1 to 3, which shifts the centre to 1.
  b.Encapsulate(Vector3(3, 0, 0));
  ExpectNear(b.min(), {-1, -1, -1});
  ExpectNear(b.max(), {3, 1, 1});
  ExpectNear(b.center(), {1, 0, 0});
  b.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(1, 1, 1)));
  EXPECT_FLOAT_EQ(b.max().y, 5.5f);
  Bounds e(Vector3::zero(), Vector3::one());
  e.Expand(1.0f);  // grows the size by 1
  ExpectNear(e.size(), {2, 2, 2});

  Bounds box(Vector3::zero(), Vector3(2, 2, 2));
  EXPECT_TRUE(box.Contains({1, 1, 1}));  // faces count
  EXPECT_FALSE(box.Contains({1.01f, 0, 0}));
  EXPECT_TRUE(box.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching
  EXPECT_FALSE(box.Intersects(Bounds(Vector3(2.5f, 0, 0), Vector3(0.5f, 2, 2))));
  ExpectNear(box.ClosestPoint({0.5f, 0.2f, -0.3f}), {0.5f, 0.2f, -0.3f});
  // The point is clamped per axis: 5 becomes 1, 0.5 stays and -3 becomes -1.
  ExpectNear(box.ClosestPoint({5, 0.5f, -3}), {1, 0.5f, -1});
  EXPECT_EQ(box.SqrDistance({0.5f, 0.5f, 0.5f}), 0.0f);
  // The nearest point is (1, 1, 0), so the result is 3 * 3 + 4 * 4 = 25.
  EXPECT_FLOAT_EQ(box.SqrDistance({4, 5, 0}), 25.0f);
}

TEST(BoundsTest, IntersectRay) {
  Bounds box(Vector3::zero(), Vector3(2, 2, 2));
  float d = -1;
  EXPECT_TRUE(box.IntersectRay(Ray({-5, 0, 0}, {2, 0, 0}), d));
  // The direction was given with length 2, but the distance from -5 to the face at -1 is still
  // reported as 4.
  EXPECT_FLOAT_EQ(d, 4.0f);
  EXPECT_FALSE(box.IntersectRay(Ray({-5, 0, 0}, {-1, 0, 0}), d));  // pointing away
  EXPECT_FALSE(box.IntersectRay(Ray({-5, 3, 0}, {1, 0, 0}), d));   // parallel, outside a slab
  EXPECT_TRUE(box.IntersectRay(Ray({0, 0, 0}, {0, 0, 1}), d));     // from inside
  // A hit does not imply a positive distance: from inside, d is negative, so callers that need a
  // forward distance must check the sign.
  EXPECT_FLOAT_EQ(d, -1.0f);
  EXPECT_TRUE(box.IntersectRay(Ray({-3, -3, -3}, {1, 1, 1}), d));
  EXPECT_NEAR(d, std::sqrt(12.0f), 1e-5f);
}

TEST(PlaneTest, DistancesSidesAndRaycast) {
  Plane p(Vector3(0, 2, 0), Vector3(0, 3, 0));  // y = 3, normal normalised
  ExpectNear(p.normal(), Vector3::up());
  // The stored distance is minus the dot of the unit normal and the point, here -(1 * 3).
  EXPECT_FLOAT_EQ(p.distance(), -3.0f);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({5, 5, 5}), 2.0f);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({5, 0, 5}), -3.0f);
  EXPECT_TRUE(p.GetSide({0, 4, 0}));
  EXPECT_FALSE(p.GetSide({0, 2, 0}));
  EXPECT_TRUE(p.SameSide({0, 0, 0}, {9, -9, 9}));
  ExpectNear(p.ClosestPointOnPlane({1, 10, 2}), {1, 3, 2});

  float enter = -1;
  EXPECT_TRUE(p.Raycast(Ray({0, 0, 0}, {0, 1, 0}), enter));
  EXPECT_FLOAT_EQ(enter, 3.0f);
  EXPECT_FALSE(p.Raycast(Ray({0, 0, 0}, {0, -1, 0}), enter));  // plane behind
  // The out value is written even when the call returns false, so it must not be read as a hit
  // without checking the result.
  EXPECT_FLOAT_EQ(enter, -3.0f);
  EXPECT_FALSE(p.Raycast(Ray({0, 0, 0}, {1, 0, 0}), enter));  // parallel
  EXPECT_EQ(enter, 0.0f);

  p.Flip();
  EXPECT_FALSE(p.GetSide({0, 4, 0}));
  // Winding decides the normal: the cross product of (0, 0, 1) and (1, 0, 0) is (0, 1, 0), and
  // swapping the last two points would turn it over.
  Plane tri(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
  ExpectNear(tri.normal(), Vector3::up());
  EXPECT_EQ(Plane(Vector3::up(), 0.0f).ToString(), "(normal:(0.00, 1.00, 0.00), distance:0.00)");
}

TEST(RayTest, DirectionIsNormalised) {
  Ray r({1, 0, 0}, {0, 0, 5});
  ExpectNear(r.direction(), Vector3::forward());
  ExpectNear(r.GetPoint(2), {1, 0, 2});
  r.set_direction({3, 4, 0});
  ExpectNear(r.direction(), {0.6f, 0.8f, 0});
  Ray2D r2({0, 0}, {0, 3});
  // GetPoint takes a distance, not a multiple of the direction passed in, so y is 2 and not 6.
  EXPECT_FLOAT_EQ(r2.GetPoint(2).y, 2.0f);
  EXPECT_EQ(Ray({0, 0, 0}, {0, 0, 2}).ToString(), "Origin: (0.00, 0.00, 0.00), Dir: (0.00, 0.00, 1.00)");
}

}  // namespace
}  // namespace engine
