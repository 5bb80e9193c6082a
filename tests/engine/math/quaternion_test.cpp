/*
 * Checks quaternion construction, conversion to and from Euler angles, interpolation and
 * comparison. Results are judged in two ways: by rotating known vectors, or with
 * ExpectSameRotation, which ignores the overall sign. That helper is needed because two opposite
 * quaternions describe one rotation while operator== tells them apart. The axes are right = x, up
 * = y and forward = z, and in a product the right-hand rotation acts first.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include "support/expect_math.h"

#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Same rotation: q and -q both count.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-5f) {
  // For unit quaternions the dot is 1 when they are equal and -1 when they are opposite, so its
  // size alone decides.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, tol) << a.ToString() << " vs " << b.ToString();
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  struct Case {
    std::string name;
    Vector3 euler;
    Vector3 in;
    Vector3 out;
  };
  float s = 0.70710678f;
  // In the first row, pitch 30 turns forward into (0, -0.5, 0.866), then yaw 45 splits the 0.866
  // into 0.612 on x and on z. The order rows are chosen so that another order would give a
  // different vector.
  std::vector<Case> cases = {
      {"pitch and yaw", {30, 45, 0}, Vector3::forward(), {0.6123724f, -0.5f, 0.6123724f}},
      {"yaw turns forward to right", {0, 90, 0}, Vector3::forward(), Vector3::right()},
      {"pitch turns forward down", {90, 0, 0}, Vector3::forward(), Vector3::down()},
      {"roll turns right to up", {0, 0, 90}, Vector3::right(), Vector3::up()},
      // z first, then x: right rolls to up, then the pitch tips up to forward.
      {"order z then x", {90, 0, 90}, Vector3::right(), Vector3::forward()},
      // x before y: forward pitches down, yaw leaves straight down alone.
      {"order x then y", {90, 90, 0}, Vector3::forward(), Vector3::down()},
      {"half yaw", {0, 45, 0}, Vector3::forward(), {s, 0, s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
    // Same as composing single-axis rotations qy * qx * qz.
    Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::up()) *
                          Quaternion::AngleAxis(c.euler.x, Vector3::right()) *
                          Quaternion::AngleAxis(c.euler.z, Vector3::forward());
    ExpectSameRotation(Quaternion::Euler(c.euler), composed);
  }
}

TEST(QuaternionTest, EulerAnglesReadBackInRange) {
  struct Case {
    Vector3 in;
    Vector3 want;
  };
  // Negative angles come back with a full turn added, so -10 reads as 350, and 370 loses one and
  // reads as 10.
  std::vector<Case> cases = {
      {{-10, 370, 0}, {350, 10, 0}},  {{30, 45, 60}, {30, 45, 60}},  {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, 0}, {0, 0, 0}},         {{-45, 0, -30}, {315, 0, 330}}, {{10, 200, 350}, {10, 200, 350}},
      {{170, 0, 0}, {10, 180, 180}},  // pitch past vertical reads as the equivalent rotation
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    ExpectNear(e, c.want, 2e-3f);
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      // The bound is strict because adding 360 to a tiny negative angle can round to exactly 360
      // in float.
      EXPECT_LT(a, 360.0f);
    }
  }
  // The text also shows that no component reads as minus zero.
  EXPECT_EQ(Quaternion::identity().eulerAngles().ToString(), "(0.00, 0.00, 0.00)");
}

TEST(QuaternionTest, EulerAnglesComposeBackNearThePoles) {
  for (Vector3 in : {Vector3(90, 30, 0), Vector3(-90, 10, 40), Vector3(89.99f, 120, 75), Vector3(270, 0, 15)}) {
    SCOPED_TRACE(in.ToString());
    Quaternion q = Quaternion::Euler(in);
    // With pitch at 90 degrees up or down, yaw and roll turn about the same axis, so many angle
    // sets fit one rotation. The rebuilt rotation is compared, not the angles.
    ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q, 1e-5f);
  }
}

TEST(QuaternionTest, LookRotation) {
  Quaternion q = Quaternion::LookRotation(Vector3(1, 0, 0));
  ExpectSameRotation(q, Quaternion::AngleAxis(90, Vector3::up()));
  ExpectNear(q * Vector3::forward(), Vector3::right());
  ExpectNear(q * Vector3::up(), Vector3::up());

  Quaternion tilted = Quaternion::LookRotation(Vector3(0, 0, 5), Vector3(1, 1, 0));
  // The up hint is already at right angles to the view direction, so it is kept apart from its
  // length. The length of the view vector does not matter either.
  ExpectNear(tilted * Vector3::up(), Vector3(0.70710678f, 0.70710678f, 0));

  // Looking straight up has no defined roll: the shortest turn from forward.
  ExpectNear(Quaternion::LookRotation(Vector3::up()).eulerAngles(), {270, 0, 0}, 1e-3f);
  ExpectNear(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down());

  // Clearing first ensures that the message found below comes from this call and not from an
  // earlier one.
  Log::Clear();
  // A zero vector has no direction, so the call logs and returns identity instead of failing.
  Quaternion zero = Quaternion::LookRotation(Vector3::zero());
  EXPECT_EQ(zero, Quaternion::identity());
  EXPECT_TRUE(Log::Contains(LogType::Info, "Look rotation viewing vector is zero"));
}

TEST(QuaternionTest, FromToRotation) {
  // The target has length 4, yet the rotated vector keeps length 1: a rotation carries the
  // direction and not the size.
  ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::right() * 4.0f) * Vector3::up(),
             Vector3::right());
  ExpectNear(Quaternion::FromToRotation({1, 2, 3}, {-3, 1, 0.5f}) * Vector3(1, 2, 3).normalized(),
             Vector3(-3, 1, 0.5f).normalized());
  // Opposite directions: a half turn about some perpendicular axis.
  ExpectNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(),
             Vector3::back());
  // With a zero vector no turn is defined, and identity leaves things as they are.
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionTest, InterpolationAndAngles) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  // Slerp clamps t, so 3 stops at b. The unclamped form below carries on: twice 90 degrees is 180.
  ExpectSameRotation(Quaternion::Slerp(a, b, 3.0f), b);
  ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
  ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  // The same rotation written as -q: interpolation still takes the short way.
  Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  // The dot of a and negB is negative, so without flipping one sign the path would take the long
  // way round, through 270 degrees.
  ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
  ExpectSameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));

  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, negB), 90.0f, 1e-3f);
  // Exact zero matters: rounding can leave the dot just below 1, and acos would turn that into a
  // small angle.
  EXPECT_EQ(Quaternion::Angle(b, b), 0.0f);

  Quaternion step = Quaternion::RotateTowards(a, b, 30.0f);
  EXPECT_NEAR(Quaternion::Angle(a, step), 30.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(step, b), 60.0f, 1e-3f);
  // The step exceeds the 90 degree gap, so the target is returned with no overshoot.
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 200.0f), b);

  ExpectNear(Quaternion::Inverse(b) * (b * Vector3(1, 2, 3)), {1, 2, 3});
}

TEST(QuaternionTest, EqualityAndNormalize) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  Quaternion neg{-q.x, -q.y, -q.z, -q.w};
  EXPECT_TRUE(q == q);
  EXPECT_FALSE(q == neg);  // the engine compares dot > 0.999999, so -q differs
  // One degree lowers the dot by about 3.8e-5, well past the 1e-6 tolerance; a hundredth of a
  // degree lowers it by about 4e-9.
  EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
  EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.01f));  // dot within 1e-6
  // A zero quaternion has no length to divide by, so identity stands in for it.
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity());
  // The length is 5, so normalising gives 0.6 and 0.8.
  Quaternion big{0, 3, 0, 4};
  EXPECT_NEAR(Quaternion::Dot(big.normalized(), big.normalized()), 1.0f, 1e-6f);
  EXPECT_THROW(q[4], IndexOutOfRangeException);
}

TEST(QuaternionTest, AngleAxisRoundTrip) {
  float angle;
  Vector3 axis;
  // The axis is normalised first, so its length of 2 does not change the angle, and the axis comes
  // back with length 1.
  Quaternion::AngleAxis(72, Vector3(0, 0, -2)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 72.0f, 1e-3f);
  ExpectNear(axis, Vector3::back());
  // A zero turn has no axis of its own; x is reported so that callers still get a unit vector.
  Quaternion::identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  ExpectNear(axis, Vector3::right());
  // A zero axis gives no rotation, whatever the angle.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, ToStringUsesFiveDecimals) {
  EXPECT_EQ(Quaternion::identity().ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
  // The stored parts are the sine and cosine of half the angle: both are 0.70711 for 90 degrees.
  EXPECT_EQ(Quaternion::Euler(0, 90, 0).ToString(), "(0.00000, 0.70711, 0.00000, 0.70711)");
}

}  // namespace
}  // namespace engine
