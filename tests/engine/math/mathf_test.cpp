/*
 * Checks the scalar helpers in Mathf: rounding, comparison, interpolation, angle wrapping,
 * damping, powers of two, noise and gamma curves. Most tests are tables of inputs and expected
 * results. The damping tests instead run a loop that feeds the position and velocity back into the
 * next call, because their guarantees concern the whole path and not a single value.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and negatives mirror this:
// -2.5 gives -2.
TEST(MathfTest, RoundingTiesGoToEven) {
  struct Case {
    float in;
    int round;
    int floor;
    int ceil;
  };
  std::vector<Case> cases = {
      {2.5f, 2, 2, 3},    {3.5f, 4, 3, 4},    {-2.5f, -2, -3, -2}, {-3.5f, -4, -4, -3},
      {0.5f, 0, 0, 1},    {1.5f, 2, 1, 2},    {2.4999998f, 2, 2, 3}, {-0.5f, 0, -1, 0},
      {7.0f, 7, 7, 7},    {-1.25f, -1, -2, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.round);
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.round));
    EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil);
  }
  // Out of range and NaN give int's minimum instead of undefined behaviour.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MIN);
  EXPECT_EQ(Mathf::FloorToInt(NAN), INT_MIN);
}

TEST(MathfTest, ConstantsMatchEngine) {
  EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
  EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
  EXPECT_GT(Mathf::Epsilon, 0.0f);  // a real denormal: nothing flushes it to zero
  EXPECT_EQ(Mathf::PI, 3.14159274f);
}

TEST(MathfTest, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  // The tolerance grows with the values: a gap of about 0.0005 passes at 1000, while 0.00001 fails
  // at 1.
  EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0005f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  // Near zero the floor is Epsilon * 8 (about 1.12e-44): 1e-44 is 7 denormal steps.
  EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-44f));
  // This is 14 denormal steps, past the floor of 8.
  EXPECT_FALSE(Mathf::Approximately(0.0f, 2e-44f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, InterpolationAndWrapping) {
  // Equal ends leave a zero range to divide by, so the result is defined as 0.
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  // The curve is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);

  struct Case {
    std::string name;
    float got;
    float want;
  };
  // Angle results are not wrapped into one turn. LerpAngle adds half of the 20 degree difference
  // to 350 and returns 360, not 0. MoveTowardsAngle returns the target as it was written once the
  // step covers the gap, so it gives 10 and not 370. PingPong(4, 3) has gone 1 past the top and
  // comes back to 2.
  std::vector<Case> cases = {
      {"Repeat positive", Mathf::Repeat(7.5f, 3.0f), 1.5f},
      {"Repeat negative", Mathf::Repeat(-0.5f, 3.0f), 2.5f},
      {"PingPong rising", Mathf::PingPong(1.0f, 3.0f), 1.0f},
      {"PingPong falling", Mathf::PingPong(4.0f, 3.0f), 2.0f},
      {"DeltaAngle wraps", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
      {"DeltaAngle negative", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
      {"DeltaAngle 180", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
      {"LerpAngle short way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
      {"MoveTowards step", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
      {"MoveTowards arrives", Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
      {"MoveTowardsAngle short way", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
      {"MoveTowardsAngle arrives", Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
      {"Sign of zero", Mathf::Sign(0.0f), 1.0f},
      {"Sign negative", Mathf::Sign(-3.0f), -1.0f},
      {"Log base", Mathf::Log(8.0f, 2.0f), 3.0f},
      {"Clamp mixed types", Mathf::Clamp(1.5f, 0, 1), 1.0f},
      {"Max mixed types", Mathf::Max(1, 2.5f), 2.5f},
      {"Min of list", Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f},
      {"Max of empty list", Mathf::Max(std::initializer_list<float>{}), 0.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.name;
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  // The positive counterpart does not fit in an int, so the minimum is returned unchanged and
  // callers can still get a negative number.
  EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MIN);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  float x = 0.0f, v = 0.0f;
  for (int i = 0; i < 600; ++i) {
    // The velocity is passed by reference and carries over between frames, so one variable must
    // stay with one moving value. 600 frames of 1/60 s make ten seconds, far longer than the
    // smoothing time.
    x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_LE(x, 10.0f) << "frame " << i;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_NEAR(v, 0.0f, 1e-2f);

  // With a moving start velocity towards the target and a huge step it lands exactly.
  float y = 0.0f, vy = 50.0f;
  // At speed 50 a one-second step would fly far past 1, so the result is held at the target and
  // the velocity is cleared. A leftover velocity would push the next call past it.
  y = Mathf::SmoothDamp(y, 1.0f, vy, 0.1f, Mathf::Infinity, 1.0f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_EQ(vy, 0.0f);

  // maxSpeed caps the approach: from rest the first step stays below speed * dt.
  float z = 0.0f, vz = 0.0f;
  z = Mathf::SmoothDamp(z, 100.0f, vz, 0.5f, 2.0f, 0.1f);
  EXPECT_GT(z, 0.0f);
  // The limit is 2 units per second * 0.1 s = 0.2.
  EXPECT_LE(z, 0.2f);

  // A paused frame keeps the value and never produces NaN.
  float p = 10.0f, vp = 0.0f;
  // Deriving a velocity by dividing by the time step would mean 0 / 0 here, and a NaN would stay
  // in the velocity for later frames.
  p = Mathf::SmoothDamp(p, 10.0f, vp, 0.3f, Mathf::Infinity, 0.0f);
  EXPECT_EQ(p, 10.0f);
  EXPECT_FALSE(std::isnan(vp));
}

TEST(MathfTest, SmoothDampAngleTakesShortWay) {
  float a = 350.0f, v = 0.0f;
  a = Mathf::SmoothDampAngle(a, 10.0f, v, 0.2f, Mathf::Infinity, 0.02f);
  EXPECT_GT(a, 350.0f);  // heads up through 360, not down through 180
  for (int i = 0; i < 500; ++i) a = Mathf::SmoothDampAngle(a, 10.0f, v, 0.2f, Mathf::Infinity, 0.02f);
  // The value settles near 370, which equals 10 just as an angle, so the check compares the
  // wrapped difference.
  EXPECT_NEAR(Mathf::DeltaAngle(a, 10.0f), 0.0f, 1e-3f);
}

TEST(MathfTest, PowersOfTwo) {
  struct Case {
    int in, next, closest;
    bool is;
  };
  // Halfway values go up for the closest power: 3 gives 4, 6 gives 8 and 96 gives 128, while 5 is
  // nearer to 4. Zero maps to itself and counts as a power of two.
  std::vector<Case> cases = {
      {1, 1, 1, true},     {2, 2, 2, true},       {3, 4, 4, false},   {5, 8, 4, false},
      {6, 8, 8, false},    {100, 128, 128, false}, {96, 128, 128, false}, {1024, 1024, 1024, true},
      {0, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest);
    EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.is);
  }
}

TEST(MathfTest, PerlinNoiseIsDeterministicBoundedAndSmooth) {
  float prev = Mathf::PerlinNoise(0.0f, 0.37f);
  float lo = 1.0f, hi = 0.0f;
  for (int i = 1; i < 4000; ++i) {
    float x = i * 0.01f;
    float n = Mathf::PerlinNoise(x, 0.37f);
    ASSERT_GE(n, 0.0f);
    ASSERT_LE(n, 1.0f);
    // Neighbouring samples are 0.01 apart in x, so a larger change than this would be a seam
    // between noise cells.
    ASSERT_LT(std::fabs(n - prev), 0.05f) << "jump at x = " << x;
    ASSERT_EQ(n, Mathf::PerlinNoise(x, 0.37f));
    lo = std::min(lo, n);
    hi = std::max(hi, n);
    prev = n;
  }
  EXPECT_LT(lo, 0.3f);  // it actually varies
  EXPECT_GT(hi, 0.7f);
  // At whole-number coordinates the noise is exactly in the middle of its range, so sampling on
  // integers gives a constant. Huge or NaN input also returns 0.5.
  EXPECT_EQ(Mathf::PerlinNoise(3.0f, -7.0f), 0.5f);
  EXPECT_EQ(Mathf::PerlinNoise(1e30f, NAN), 0.5f);
}

TEST(MathfTest, GammaCurves) {
  EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.21404f, 1e-5f);
  EXPECT_NEAR(Mathf::LinearToGammaSpace(0.21404114f), 0.5f, 1e-5f);
  // The small values fall on the straight part of the sRGB curve and the larger ones on the power
  // part, so the round trip checks that both functions switch at matching points.
  for (float v : {0.0f, 0.001f, 0.04f, 0.3f, 0.8f, 1.0f})
    EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-6f) << v;
}

}  // namespace
}  // namespace engine
