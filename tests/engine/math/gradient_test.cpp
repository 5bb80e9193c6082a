/*
 * Checks how a Gradient turns a time into a colour. SetKeys installs separate colour and alpha
 * lists, and Evaluate samples them independently, either blending neighbours or holding one key's
 * value, depending on the mode.
 */
#include "engine/math/gradient.h"

#include <gtest/gtest.h>

#include "engine/core/exceptions.h"

namespace engine {
namespace {

void ExpectColor(const Color& got, const Color& want) {
  EXPECT_NEAR(got.r, want.r, 1e-5f) << got.ToString();
  EXPECT_NEAR(got.g, want.g, 1e-5f) << got.ToString();
  EXPECT_NEAR(got.b, want.b, 1e-5f) << got.ToString();
  EXPECT_NEAR(got.a, want.a, 1e-5f) << got.ToString();
}

TEST(GradientTest, DefaultIsOpaqueWhite) {
  Gradient g;
  ExpectColor(g.Evaluate(0.3f), Color::white());
  EXPECT_EQ(g.colorKeys().size(), 2u);
  EXPECT_EQ(g.alphaKeys().size(), 2u);
}

TEST(GradientTest, BlendAndFixedModes) {
  Gradient g;
  // Given out of order: sorted on the way in.
  g.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.0f}, {Color::green(), 0.5f}},
            {{1.0f, 0.0f}, {0.0f, 1.0f}});
  // 0.25 is halfway from red at 0 to green at 0.5, while alpha is a quarter of the way from 1 to
  // 0.
  ExpectColor(g.Evaluate(0.25f), {0.5f, 0.5f, 0.0f, 0.75f});
  ExpectColor(g.Evaluate(0.5f), {0.0f, 1.0f, 0.0f, 0.5f});
  ExpectColor(g.Evaluate(-1.0f), {1.0f, 0.0f, 0.0f, 1.0f});  // t clamped
  ExpectColor(g.Evaluate(2.0f), {0.0f, 0.0f, 1.0f, 0.0f});

  g.set_mode(GradientMode::Fixed);
  // Alpha steps as well: past time 0 its next key is the one at 1, whose alpha is 0.
  ExpectColor(g.Evaluate(0.25f), {0.0f, 1.0f, 0.0f, 0.0f});  // the next key's colour
  // A key still applies at its own time, so green holds at 0.5 and blue starts just after.
  ExpectColor(g.Evaluate(0.5f), {0.0f, 1.0f, 0.0f, 0.0f});
  ExpectColor(g.Evaluate(0.51f), {0.0f, 0.0f, 1.0f, 0.0f});
  ExpectColor(g.Evaluate(0.0f), {1.0f, 0.0f, 0.0f, 1.0f});
}

TEST(GradientTest, KeysOutsideTheEndsHoldAndTooManyKeysAreRejected) {
  Gradient g;
  g.SetKeys({{Color::red(), 0.3f}, {Color::blue(), 0.7f}}, {{0.5f, 0.6f}});
  ExpectColor(g.Evaluate(0.1f), {1, 0, 0, 0.5f});
  ExpectColor(g.Evaluate(0.9f), {0, 0, 1, 0.5f});

  std::vector<GradientColorKey> nine;
  for (int i = 0; i < 9; ++i) nine.push_back({Color::black(), i / 8.0f});
  // A rejected call must leave both lists as they were, including the alpha list, which was
  // acceptable on its own.
  EXPECT_THROW(g.SetKeys(nine, {{1.0f, 0.0f}}), ArgumentException);
  EXPECT_EQ(g.colorKeys().size(), 2u);  // unchanged
  EXPECT_EQ(g.alphaKeys().size(), 1u);

  // Empty lists are accepted and evaluate to opaque white.
  g.SetKeys({}, {});
  ExpectColor(g.Evaluate(0.5f), Color::white());
}

}  // namespace
}  // namespace engine
