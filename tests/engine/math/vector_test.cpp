/*
 * Checks the float and integer vector types together, since they share conventions for indexing,
 * text and conversion. Equality and normalisation have small cut-offs, so the tests probe just
 * below and just above them. The later tests cover geometric helpers, damping over many frames,
 * and conversions between sizes. Where an exact result matters, single components are compared,
 * because operator== on float vectors accepts small differences.
 */
#include <gtest/gtest.h>

#include "support/expect_math.h"

#include <unordered_set>

#include "engine/core/exceptions.h"
#include "engine/math/vector2.h"
#include "engine/math/vector2_int.h"
#include "engine/math/vector3.h"
#include "engine/math/vector3_int.h"
#include "engine/math/vector4.h"

namespace engine {
namespace {

TEST(VectorTest, EqualityUsesSquaredDistanceThreshold) {
  // Squared distance below 9.9999994e-11, i.e. distance just under 1e-5.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.0f + 9e-6f, 2, 3));
  // The squared gap is about 1.21e-10, just over the limit.
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.0f + 1.1e-5f, 2, 3));
  EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(5e-6f, 5e-6f, 5e-6f));  // sq 7.5e-11
  EXPECT_TRUE(Vector3(0, 0, 0) != Vector3(6e-6f, 6e-6f, 6e-6f));  // sq 1.08e-10
  EXPECT_TRUE(Vector2(0, 0) == Vector2(7e-6f, 7e-6f));            // sq 9.8e-11
  EXPECT_FALSE(Vector2(0, 0) == Vector2(7.1e-6f, 7.1e-6f));
  EXPECT_TRUE(Vector4(0, 0, 0, 0) == Vector4(4e-6f, 4e-6f, 4e-6f, 4e-6f));
  // The limit applies to the sum over the components: three of 6e-6 give 1.08e-10, while four of
  // 4e-6 above give 6.4e-11.
  EXPECT_FALSE(Vector4(0, 0, 0, 0) == Vector4(6e-6f, 6e-6f, 6e-6f, 0));
}

TEST(VectorTest, NormalizeTreatsTinyVectorsAsZero) {
  // Reading x checks for a true zero; the vector operator== would also accept an unnormalised
  // 1e-6.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized().x, 0.0f);
  EXPECT_EQ(Vector3(9.9e-6f, 0, 0).normalized().x, 0.0f);
  // Just above the cut-off the result jumps from zero to full length, so a vector fading out
  // changes abruptly and not gradually.
  EXPECT_FLOAT_EQ(Vector3(2e-5f, 0, 0).normalized().x, 1.0f);
  EXPECT_EQ(Vector2(1e-6f, 0).normalized().x, 0.0f);
  EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized().w, 0.0f);
  Vector3 v(3, 0, 4);
  v.Normalize();
  ExpectNear(v, {0.6f, 0, 0.8f});
}

TEST(VectorTest, AnglesAndZeroVectors) {
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
  // The zero test is sqrt(sqrA * sqrB) < 1e-15: a 1e-8 vector still has a direction.
  EXPECT_EQ(Vector3::Angle(Vector3(1e-16f, 0, 0), Vector3::up()), 0.0f);
  // The product term is 1e-8 here and 1e-16 in the line above, on either side of the limit. This
  // threshold is far smaller than the one used for normalising, so a vector can have an angle and
  // still normalise to zero.
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(1e-8f, 0, 0), Vector3::up()), 90.0f);
  EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(1, 0, 0), Vector3(-2, 0, 0)), 180.0f);
  // The third argument is the axis that sets the sign: seen with up as the axis, forward to right
  // is positive and forward to left negative.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
  // In two dimensions there is no axis argument, and turning from x towards y is positive.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
}

TEST(VectorTest, StaticHelpers) {
  ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  // The step is longer than the distance left, so the result is the target itself.
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  ExpectNear(Vector3::ClampMagnitude({3, 0, 4}, 1), {0.6f, 0, 0.8f});
  // This vector has length 0.5, under the limit, and must not be stretched to 1.
  ExpectNear(Vector3::ClampMagnitude({0.3f, 0, 0.4f}, 1), {0.3f, 0, 0.4f});
  ExpectNear(Vector3::Project({1, 1, 0}, {2, 0, 0}), {1, 0, 0});
  // Projection divides by the squared length of the second vector, so a zero vector needs its own
  // answer.
  ExpectNear(Vector3::Project({1, 1, 0}, Vector3::zero()), Vector3::zero());
  ExpectNear(Vector3::ProjectOnPlane({1, 1, 0}, {0, 3, 0}), {1, 0, 0});
  // The result is v - 2 * dot(v, n) * n; the dot is -1, so 2 is added to y. The normal must have
  // unit length for this to hold.
  ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0});
  ExpectNear(Vector3::Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12});
  ExpectNear(Vector3::Min({1, 5, 3}, {2, 3, 4}), {1, 3, 3});
  ExpectNear(Vector3::Max({1, 5, 3}, {2, 3, 4}), {2, 5, 4});
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0});
  ExpectNear(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), {15, 0, 0});
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
  Vector2 r = Vector2::Reflect({1, -1}, Vector2::up());
  EXPECT_FLOAT_EQ(r.y, 1.0f);
  // The vector turns a quarter counterclockwise, from +x to +y.
  EXPECT_FLOAT_EQ(Vector2::Perpendicular({1, 0}).y, 1.0f);
  EXPECT_FLOAT_EQ((Vector2(2, 3) * Vector2(4, 5)).y, 15.0f);
}

TEST(VectorTest, SlerpFollowsTheArcAndLerpsLength) {
  Vector3 mid = Vector3::Slerp(Vector3::right(), Vector3::forward() * 3.0f, 0.5f);
  float h = 2.0f * 0.70710678f;
  // The length goes halfway from 1 to 3 while the direction goes halfway through 90 degrees, so
  // both parts are 2 * 0.7071.
  ExpectNear(mid, {h, 0, h});  // length 2, direction at 45 degrees
  ExpectNear(Vector3::Slerp(Vector3::right(), Vector3::up(), 2.0f), Vector3::up());
  ExpectNear(Vector3::SlerpUnclamped(Vector3::right(), Vector3::up(), 2.0f), Vector3::left());
  // Opposite vectors still turn through some perpendicular plane.
  Vector3 half = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
  EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(half, Vector3::right()), 0.0f, 1e-5f);
  // Angle and length have separate limits: the turn stops after an eighth of a circle, and the
  // length grows by 0.5 from 1 to 1.5 on its way to 2.
  ExpectNear(Vector3::RotateTowards(Vector3::right(), Vector3::forward() * 2.0f, 3.14159265f / 4.0f, 0.5f),
             Vector3(0.70710678f, 0, 0.70710678f) * 1.5f);
}

TEST(VectorTest, OrthoNormalize) {
  Vector3 n(0, 2, 0), t(1, 1, 0);
  // Both arguments are changed in place. The first keeps its direction, and the second loses its
  // part along the first, so (1, 1, 0) becomes (1, 0, 0).
  Vector3::OrthoNormalize(n, t);
  ExpectNear(n, Vector3::up());
  ExpectNear(t, Vector3::right());
  Vector3 n2(0, 1, 0), t2(0, 5, 0);  // parallel: some perpendicular unit tangent
  Vector3::OrthoNormalize(n2, t2);
  EXPECT_NEAR(t2.magnitude(), 1.0f, 1e-6f);
  EXPECT_NEAR(Vector3::Dot(n2, t2), 0.0f, 1e-6f);
}

TEST(VectorTest, SmoothDampConvergesWithoutOvershoot) {
  Vector3 pos(0, 0, 0), vel(0, 0, 0), target(3, -4, 12);
  float total = target.magnitude();
  for (int i = 0; i < 400; ++i) {
    // The time step follows the smoothing time here, whereas Mathf::SmoothDamp takes the maximum
    // speed in that place. Both are floats, so swapped arguments would compile.
    pos = Vector3::SmoothDamp(pos, target, vel, 0.25f, 1.0f / 50.0f);
    // The position is measured along the line to the target, whose length is 13; going beyond that
    // would be an overshoot. The small allowance covers rounding in the dot product.
    ASSERT_LE(Vector3::Dot(pos, target / total), total + 1e-4f) << "frame " << i;
  }
  ExpectNear(pos, target, 1e-3f);
  Vector2 p2(0, 0), v2(0, 0);
  for (int i = 0; i < 400; ++i) {
    // The last argument limits the speed to 2, so one frame covers at most 2 * 0.02 = 0.04.
    p2 = Vector2::SmoothDamp(p2, {1, 1}, v2, 0.25f, 1.0f / 50.0f, 2.0f);
    ASSERT_LE(p2.x, 1.0f);
  }
  EXPECT_NEAR(p2.x, 1.0f, 1e-3f);
}

TEST(VectorTest, IndexingThrowsOutOfRange) {
  Vector3 v(1, 2, 3);
  // Indexing returns a reference, so the write reaches z.
  v[2] = 7;
  EXPECT_EQ(v.z, 7.0f);
  EXPECT_THROW(v[3], IndexOutOfRangeException);
  EXPECT_THROW(v[-1], IndexOutOfRangeException);
  EXPECT_THROW(Vector2()[2], IndexOutOfRangeException);
  EXPECT_THROW(Vector4()[4], IndexOutOfRangeException);
  EXPECT_THROW(Vector2Int()[2], IndexOutOfRangeException);
  EXPECT_THROW(Vector3Int()[3], IndexOutOfRangeException);
}

TEST(VectorTest, ToStringFormats) {
  EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
  // The nearest float to 1.005 lies slightly below it, so 1.01 can only come from rounding to the
  // float's few decimal digits first and then to two places. Ties such as 0.125 go away from zero.
  EXPECT_EQ(Vector3(-0.5f, 0.125f, 1.005f).ToString(), "(-0.50, 0.13, 1.01)");
  // A value that rounds to zero loses its minus sign.
  EXPECT_EQ(Vector3(-0.001f, 0, 0).ToString(), "(0.00, 0.00, 0.00)");
  EXPECT_EQ(Vector2(1.25f, 2).ToString("F1"), "(1.3, 2.0)");
  EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
  // Fixed format writes large numbers out in full, with no exponent, and names non-finite values.
  EXPECT_EQ(Vector3(Mathf::Infinity, NAN, 1e10f).ToString(), "(Infinity, NaN, 10000000000.00)");
  EXPECT_EQ(Vector2Int(-1, 2).ToString(), "(-1, 2)");
  EXPECT_EQ(Vector3Int(1, 2, 3).ToString(), "(1, 2, 3)");
  EXPECT_EQ(Vector3(1, 2, 3).ToString(""), "(1.00, 2.00, 3.00)");  // empty means the default
  // An unsupported format specifier throws instead of falling back to the default.
  EXPECT_THROW(Vector3().ToString("X2"), FormatException);
}

TEST(VectorTest, ConversionsBetweenSizes) {
  // Growing a vector fills the new components with 0, and shrinking drops the extra ones without a
  // warning.
  Vector3 v3 = Vector2(1, 2);
  EXPECT_EQ(v3.z, 0.0f);
  Vector2 v2 = Vector3(4, 5, 6);
  EXPECT_EQ(v2.y, 5.0f);
  Vector4 v4 = Vector3(1, 2, 3);
  // With w at 0, a 4x4 matrix treats the result as a direction and skips its translation; a point
  // needs w set to 1.
  EXPECT_EQ(v4.w, 0.0f);
  Vector3 back(v4);
  EXPECT_EQ(back.z, 3.0f);
  Vector3 fromInt = Vector3Int(1, 2, 3);
  EXPECT_EQ(fromInt.z, 3.0f);
}

TEST(VectorTest, IntVectors) {
  EXPECT_EQ(Vector2Int(1, 2) + Vector2Int(3, 4), Vector2Int(4, 6));
  // Division truncates towards zero, so -7 / 2 is -3 and not -4.
  EXPECT_EQ(Vector3Int(7, -7, 8) / 2, Vector3Int(3, -3, 4));
  // Integer division by zero is undefined in C++, so it is turned into an exception.
  EXPECT_THROW(Vector2Int(1, 1) / 0, ArgumentException);
  // Ties go to the even number, as in Mathf: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(Vector3Int::RoundToInt({2.5f, 3.5f, -2.5f}), Vector3Int(2, 4, -2));
  EXPECT_EQ(Vector2Int::FloorToInt({-0.5f, 1.5f}), Vector2Int(-1, 1));
  EXPECT_FLOAT_EQ(Vector3Int::Distance({0, 0, 0}, {2, 3, 6}), 7.0f);
  EXPECT_EQ(Vector3Int(3, 4, 0).sqrMagnitude(), 25);
  Vector2Int c(5, -5);
  // Clamp changes the vector in place, one component at a time: 5 drops to 3 and -5 rises to 0.
  c.Clamp({0, 0}, {3, 3});
  EXPECT_EQ(c, Vector2Int(3, 0));
  // The set needs both a hash and an exact equality. The repeated cell collapses into one, while
  // the reversed one stays separate because component order matters.
  std::unordered_set<Vector3Int> cells{{1, 2, 3}, {1, 2, 3}, {3, 2, 1}};
  EXPECT_EQ(cells.size(), 2u);
}

}  // namespace
}  // namespace engine
