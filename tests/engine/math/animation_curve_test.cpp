/*
 * Checks how AnimationCurve evaluates and edits its keys, with expected values worked out by hand.
 * Keys stay sorted by time with no two at the same time, so adding or moving a key can shift the
 * indices of others. Between keys the tangents shape the result, and outside them the wrap modes
 * decide.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/exceptions.h"

namespace engine {
namespace {

TEST(AnimationCurveTest, EvaluatesHermiteWithKeyTangents) {
  // Two-value keys have flat tangents: 3t^2 - 2t^3 in between.
  AnimationCurve flat{Keyframe(0, 0), Keyframe(1, 1)};
  AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve scaled = AnimationCurve::Linear(2, 10, 6, 30);
  struct Case {
    std::string name;
    const AnimationCurve* curve;
    float t;
    float want;
  };
  // At 0.25 the flat keys give 3 * 0.0625 - 2 * 0.015625 = 0.15625. The longer span has slope (30
  // - 10) / (6 - 2) = 5, so t = 3 gives 10 + 5 = 15.
  std::vector<Case> cases = {
      {"flat keys at 0.25", &flat, 0.25f, 0.15625f},
      {"flat keys at 0.5", &flat, 0.5f, 0.5f},
      {"flat keys at 0.75", &flat, 0.75f, 0.84375f},
      {"linear at 0.25", &linear, 0.25f, 0.25f},
      {"linear over a longer span", &scaled, 3.0f, 15.0f},
      {"clamped before", &scaled, -100.0f, 10.0f},
      {"clamped after", &scaled, 100.0f, 30.0f},
      {"on the last key", &scaled, 6.0f, 30.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.want, 1e-6f) << c.name;
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 5, 7).Evaluate(2.5f), 7.0f);
}

TEST(AnimationCurveTest, EmptySingleAndSteppedCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
  AnimationCurve one{Keyframe(2, 5)};
  EXPECT_EQ(one.Evaluate(-10), 5.0f);
  EXPECT_EQ(one.Evaluate(10), 5.0f);
  // Equal start and end times give a single key, as two keys cannot share a time.
  EXPECT_EQ(AnimationCurve::Linear(1, 4, 1, 9).length(), 1);
  float inf = std::numeric_limits<float>::infinity();
  // Infinite tangents make the segment hold its left value right up to the next key.
  AnimationCurve step{Keyframe(0, 1, 0, inf), Keyframe(1, 2, inf, 0)};
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 2.0f);
}

TEST(AnimationCurveTest, WrapModes) {
  // Value equals time on this curve, so each result is the wrapped time itself: 2.5 loops to 0.5,
  // ping-pong reflects it to 2 - 0.5 = 1.5, and -0.5 loops to 1.5.
  AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 2);
  c.set_postWrapMode(WrapMode::Loop);
  EXPECT_NEAR(c.Evaluate(2.5f), 0.5f, 1e-6f);
  c.set_postWrapMode(WrapMode::PingPong);
  EXPECT_NEAR(c.Evaluate(2.5f), 1.5f, 1e-6f);
  c.set_preWrapMode(WrapMode::Loop);
  EXPECT_NEAR(c.Evaluate(-0.5f), 1.5f, 1e-6f);
  EXPECT_EQ(WrapMode::Clamp, WrapMode::Once);
}

TEST(AnimationCurveTest, EditingKeys) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1, 10), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);  // sorted insertion
  EXPECT_EQ(c.AddKey(2, 0), 2);
  EXPECT_EQ(c.AddKey(1, 99), -1);  // a key already sits at t = 1
  EXPECT_EQ(c.length(), 3);
  EXPECT_EQ(c[1].value(), 10.0f);
  // The new end key's smooth tangent is the slope towards its neighbour.
  EXPECT_FLOAT_EQ(c[2].inTangent(), -10.0f);

  EXPECT_EQ(c.MoveKey(0, Keyframe(3, 5)), 2);  // re-sorted to the end
  EXPECT_EQ(c[0].time(), 1.0f);
  // Moving onto another key's time keeps the moved key's old time.
  EXPECT_EQ(c.MoveKey(0, Keyframe(2, 7)), 0);
  EXPECT_EQ(c[0].value(), 7.0f);
  EXPECT_EQ(c[0].time(), 1.0f);

  // Takes out the key at t = 2 and leaves indices 0 and 1, so index 2, just past the end, must
  // throw.
  c.RemoveKey(1);
  EXPECT_EQ(c.length(), 2);
  EXPECT_THROW(c.RemoveKey(2), IndexOutOfRangeException);
  EXPECT_THROW(c.MoveKey(-1, Keyframe()), IndexOutOfRangeException);
  EXPECT_THROW(c[5], IndexOutOfRangeException);

  std::vector<Keyframe> keys = c.keys();
  keys[0].set_value(-1);  // a copy: the curve is unchanged
  EXPECT_EQ(c[0].value(), 7.0f);
  // Keys given out of order are sorted, so the one at -1 comes first.
  c.set_keys({Keyframe(5, 1), Keyframe(-1, 0)});
  EXPECT_EQ(c[0].time(), -1.0f);
}

}  // namespace
}  // namespace engine
