/*
 * Pins down the random generator bit by bit and then checks its ranges and shapes statistically.
 * The generator is global static state, so each test that draws first seeds it with InitState or
 * sets a known state. Edge values are tested in two ways: by passing raw bits to the mapping
 * functions, or by using StateProducing to build a state whose next draw yields chosen bits.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <type_traits>
#include <vector>

namespace engine {
namespace {

// A state whose next output is `bits`: undoes the xorshift step with s3 = 0.
Random::State StateProducing(uint32_t bits) {
  uint32_t y = bits;
  // The shifts by 8 stop at 24 because the next, 32, would leave nothing. For bits 0x7FFFFF this
  // gives t = 0x7F807F, and t ^ (t >> 8) is 0x7FFFFF again.
  uint32_t t = y ^ (y >> 8) ^ (y >> 16) ^ (y >> 24);  // inverse of t ^ (t >> 8)
  uint32_t s0 = t ^ (t << 11) ^ (t << 22);             // inverse of s ^ (s << 11)
  // The middle words do not enter the next output. They keep the state from being all zero when
  // bits is 0, and the last word must be 0 for the inversion to hold.
  return {s0, 1u, 2u, 0u};
}

TEST(RandomTest, SeedingAndSequenceMatchReference) {
  Random::InitState(42);
  // The first word is the seed itself, 42 being 0x2a. The next output mixes that word with the
  // last one, which gives 0xf3001c1b.
  EXPECT_EQ(Random::state(), (Random::State{0x2au, 0xb93c8a93u, 0x49105700u, 0xf3015301u}));
  EXPECT_EQ(Random::NextUInt(), 0xf3001c1bu);
  EXPECT_EQ(Random::NextUInt(), 0xae3578fau);
  EXPECT_EQ(Random::NextUInt(), 0x6556926bu);
}

// Draws of several kinds are mixed, so the sequences agree only if each kind uses up the same
// amount of randomness on every run.
TEST(RandomTest, SameSeedSameSequenceAndStateRestores) {
  auto draw = [] {
    std::vector<float> v;
    for (int i = 0; i < 50; ++i) {
      v.push_back(Random::Range(-5.0f, 5.0f));
      v.push_back(static_cast<float>(Random::Range(0, 1000)));
      v.push_back(Random::insideUnitSphere().x);
    }
    return v;
  };
  Random::InitState(1234);
  auto first = draw();
  Random::InitState(1234);
  EXPECT_EQ(draw(), first);

  Random::InitState(99);
  // Moves past the seeded state, so that the save is taken in the middle of a sequence.
  Random::value();
  Random::State saved = Random::state();
  auto afterSave = draw();
  Random::InitState(7);
  Random::set_state(saved);
  EXPECT_EQ(draw(), afterSave);

  Random::InitState(1235);
  EXPECT_NE(draw(), first);
}

TEST(RandomTest, IntRangeExcludesMaxAndCoversAll) {
  Random::InitState(5);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // An empty range returns its bound.
  EXPECT_EQ(Random::Range(2, 2), 2);
}

// With the bounds reversed the first argument is still included and the second excluded: 5, 4 and
// 3 occur, 2 does not.
TEST(RandomTest, IntRangeReversedIsMirrored) {
  Random::InitState(6);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) seen.insert(Random::Range(5, 2));
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}

TEST(RandomTest, IntMappingEdges) {
  EXPECT_EQ(Random::RangeFromBits(0u, 0, 3), 0);
  // The bits are scaled over the range, not reduced by a remainder: 0xFFFFFFFF is divisible by 3,
  // so a remainder would give 0 here.
  EXPECT_EQ(Random::RangeFromBits(0xFFFFFFFFu, 0, 3), 2);
  EXPECT_EQ(Random::RangeFromBits(0u, 5, 2), 5);
  EXPECT_EQ(Random::RangeFromBits(0xFFFFFFFFu, 5, 2), 3);
  // The full int range must not overflow.
  EXPECT_EQ(Random::RangeFromBits(0u, INT_MIN, INT_MAX), INT_MIN);
  EXPECT_EQ(Random::RangeFromBits(0xFFFFFFFFu, INT_MIN, INT_MAX), INT_MAX - 1);
  // Half of the 32-bit range falls half way through the 20 values, 10 above -10, which is 0.
  EXPECT_EQ(Random::RangeFromBits(0x80000000u, -10, 10), 0);
}

// Floats include both ends. The low 23 bits are divided by their largest value, 0x7FFFFF, so the
// top pattern gives exactly 1.
TEST(RandomTest, FloatRangeReachesBothEndsExactly) {
  EXPECT_EQ(Random::UnitFromBits(0u), 0.0f);
  EXPECT_EQ(Random::UnitFromBits(0x7FFFFFu), 1.0f);
  EXPECT_EQ(Random::UnitFromBits(0xFF800000u), 0.0f);  // only the low 23 bits count

  Random::set_state(StateProducing(0u));
  EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.0f);
  Random::set_state(StateProducing(0x7FFFFFu));
  EXPECT_EQ(Random::Range(0.0f, 1.0f), 1.0f);
  Random::set_state(StateProducing(0x7FFFFFu));
  // Exact equality is intended: interpolation must land on the bound itself and not on a
  // neighbouring float.
  EXPECT_EQ(Random::Range(-3.3f, 7.1f), 7.1f);
  Random::set_state(StateProducing(0u));
  EXPECT_EQ(Random::Range(-3.3f, 7.1f), -3.3f);
  Random::set_state(StateProducing(0x7FFFFFu));
  EXPECT_EQ(Random::value(), 1.0f);

  Random::InitState(8);
  for (int i = 0; i < 10000; ++i) {
    float v = Random::Range(0.1f, 0.3f);
    ASSERT_GE(v, 0.1f);
    ASSERT_LE(v, 0.3f);
    // Reversed float bounds are accepted and still stay between the two.
    float r = Random::Range(2.0f, -2.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 2.0f);
  }
  // A float bound selects the float range, as in the engine.
  EXPECT_TRUE((std::is_same_v<decltype(Random::Range(0, 1.5f)), float>));
}

TEST(RandomTest, GeometricDrawsStayInShape) {
  Random::InitState(11);
  float maxSphere = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    Vector3 in = Random::insideUnitSphere();
    ASSERT_LE(in.sqrMagnitude(), 1.0f);
    maxSphere = std::max(maxSphere, in.magnitude());
    ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-6f);
    Quaternion q = Random::rotationUniform();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    Quaternion r = Random::rotation();
    ASSERT_NEAR(Quaternion::Dot(r, r), 1.0f, 1e-5f);
  }
  EXPECT_GT(maxSphere, 0.95f);  // fills the ball, not a shell near the centre
}

// Equal minimum and maximum fix saturation at 1 and value at 0.5, so converting back must return
// them. Hue may be anything, and alpha has to stay in its own range.
TEST(RandomTest, ColorHsvRespectsBounds) {
  Random::InitState(12);
  for (int i = 0; i < 500; ++i) {
    Color c = Random::ColorHSV(0.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.25f, 0.75f);
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    ASSERT_NEAR(s, 1.0f, 1e-5f);
    ASSERT_NEAR(v, 0.5f, 1e-5f);
    ASSERT_GE(c.a, 0.25f);
    ASSERT_LE(c.a, 0.75f);
  }
}

}  // namespace
}  // namespace engine
