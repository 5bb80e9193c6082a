/*
 * Checks Color, with float channels, and Color32, with byte channels, along with the conversions
 * between them, to and from HSV, and to and from HTML hex text. The expected numbers pin down two
 * different roundings: converting to bytes rounds ties to even, while Color32::Lerp truncates, so
 * the two cannot share one rounding step.
 */
#include "engine/math/color.h"
#include "engine/math/color_utility.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/exceptions.h"

namespace engine {
namespace {

// The float whose product with 255 (in float) is exactly the given half value.
float ChannelFor(float halfTimes255) {
  float c = halfTimes255 / 255.0f;
  // The division rounds, so the product could miss the tie; the test would then no longer exercise
  // tie rounding, and this check reports it.
  EXPECT_EQ(c * 255.0f, halfTimes255) << "not an exact tie in float";
  return c;
}

TEST(ColorTest, ToColor32RoundsTiesToEven) {
  struct Case {
    float times255;
    uint8_t want;
  };
  // Rounding halves up would give 1, 2, 3, 4 and 255, so 0.5, 2.5 and 254.5 are the entries that
  // tell the two rules apart.
  std::vector<Case> ties = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {254.5f, 254}};
  for (const auto& c : ties) {
    SCOPED_TRACE(c.times255);
    Color32 c32 = Color(ChannelFor(c.times255), 0, 0, 0);
    EXPECT_EQ(c32.r, c.want);
  }
  // Clamped before scaling.
  EXPECT_EQ(Color32(Color(-0.5f, 1.5f, 0.5f, 1.0f)), Color32(0, 255, 128, 255));
  // Converting a NaN to an integer is undefined in C++, so it needs a defined result, here 0.
  EXPECT_EQ(Color32(Color(NAN, 0, 0, 0)).r, 0);
  Color back = Color32(255, 0, 51, 128);
  EXPECT_FLOAT_EQ(back.b, 0.2f);
  EXPECT_FLOAT_EQ(back.a, 128.0f / 255.0f);
}

TEST(ColorTest, Color32LerpTruncates) {
  Color32 a(255, 0, 10, 255), b(0, 255, 11, 255);
  Color32 mid = Color32::Lerp(a, b, 0.5f);
  EXPECT_EQ(mid, Color32(127, 127, 10, 255));  // 127.5 and 10.5 truncate
  EXPECT_EQ(Color32::Lerp(a, b, 2.0f), b);
}

TEST(ColorTest, NamedColoursAndOperators) {
  EXPECT_EQ(Color32(Color::yellow()), Color32(255, 235, 4, 255));
  EXPECT_EQ(Color::clear().a, 0.0f);
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
  // Sums are not clamped: the two alphas of 1 add up to 2.
  EXPECT_TRUE(Color::red() + Color::green() == Color(1, 1, 0, 2));
  EXPECT_TRUE(Color::white() * 0.5f == Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.25f) == Color(0.25f, 0.25f, 0.25f, 1));
  EXPECT_FLOAT_EQ(Color(1, 1, 1).grayscale(), 1.0f);
  EXPECT_FLOAT_EQ(Color(0.2f, 0.9f, 0.4f).maxColorComponent(), 0.9f);
  // The sRGB curve gives ((0.5 + 0.055) / 1.055)^2.4, about 0.21404; alpha is left as it is.
  EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f, 0.3f).linear().r, 0.21404f, 1e-5f);
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 0.3f).linear().a, 0.3f);
  EXPECT_THROW(Color()[4], IndexOutOfRangeException);
  EXPECT_EQ(Color::red().ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
  EXPECT_EQ(Color32(1, 2, 3, 4).ToString(), "RGBA(1, 2, 3, 4)");
}

TEST(ColorTest, HsvRoundTrip) {
  struct Case {
    float h, s, v;
    Color rgb;
  };
  // Hue is a fraction of the full circle, so green sits at 1/3. In the fourth case the largest
  // channel is v = 0.8 and the smallest is v * (1 - s) = 0.4.
  std::vector<Case> cases = {
      {0.0f, 1.0f, 1.0f, Color::red()},
      {1.0f / 3.0f, 1.0f, 1.0f, Color::green()},
      {2.0f / 3.0f, 1.0f, 1.0f, Color::blue()},
      {0.5f, 0.5f, 0.8f, {0.4f, 0.8f, 0.8f}},
      {5.0f / 6.0f, 1.0f, 0.5f, {0.5f, 0.0f, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.h);
    Color got = Color::HSVToRGB(c.h, c.s, c.v);
    EXPECT_NEAR(got.r, c.rgb.r, 1e-5f);
    EXPECT_NEAR(got.g, c.rgb.g, 1e-5f);
    EXPECT_NEAR(got.b, c.rgb.b, 1e-5f);
    EXPECT_EQ(got.a, 1.0f);
    float h, s, v;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
  }
  float h, s, v;
  // Gray has equal channels and so no hue of its own; hue and saturation are defined as 0 for it.
  Color::RGBToHSV(Color::gray(), h, s, v);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(v, 0.5f);
  EXPECT_NEAR(Color::HSVToRGB(1.25f, 1, 1).g, 1.0f, 1e-5f);  // hue wraps
  // With false as the last argument the v of 2 does not carry through, and red stops at 1.
  EXPECT_EQ(Color::HSVToRGB(0, 1, 2.0f, false).r, 1.0f);
}

}  // namespace
}  // namespace engine

namespace {

TEST(ColorUtility, ToHtmlStringRGBGivesSixUpperCaseDigitsOfClampedChannels) {
  struct Case {
    engine::Color color;
    const char* text;
  };
  // 0.5 * 255 = 127.5 rounds to 128, which is 80 in hex, and 0.2 * 255 = 51 is 33.
  const Case cases[] = {
      {{0.0f, 255.0f, 0.0f, 1.0f}, "00FF00"},  // above 1 counts as 1
      {{1.0f, 0.5f, 0.0f, 0.0f}, "FF8000"},    // alpha left out
      {{-1.0f, 0.2f, 0.0392157f, 1.0f}, "00330A"},
      {{0.0f, 0.0f, 0.0f, 1.0f}, "000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGB(c.color), c.text) << c.text;
}

// Expected bytes from Pillow's ImageColor.getrgb on the same texts with "#" (3 and 6 digits
// give no alpha there: opaque).
TEST(ColorUtility, TryParseHtmlStringReadsTheMarkerAndThreeFourSixOrEightHexDigits) {
  struct Case {
    const char* text;
    bool ok;
    engine::Color32 bytes;
  };
  // The short forms double each digit, so the last 8 of #F008 becomes 88 in hex, or 136. Five and
  // nine digits are refused as lengths.
  const Case cases[] = {
      {"#F00", true, {255, 0, 0, 255}},
      {"#F008", true, {255, 0, 0, 136}},
      {"#FF0000", true, {255, 0, 0, 255}},
      {"#FF000080", true, {255, 0, 0, 128}},
      {"#a1B2c3", true, {161, 178, 195, 255}},
      {"#FF000", false, {}},
      {"#GG0000", false, {}},
      {"", false, {}},
      {"#", false, {}},
      {"FF0000", false, {}},     // no marker
      {"#FF0000 ", false, {}},   // nothing may follow
      {"#FF0000FF0", false, {}},
  };
  for (const Case& c : cases) {
    // The starting value reveals what a failed parse leaves behind: rows with ok false expect the
    // channels of a default Color32, not the old 0.3.
    engine::Color color(0.3f, 0.3f, 0.3f, 0.3f);
    EXPECT_EQ(engine::ColorUtility::TryParseHtmlString(c.text, color), c.ok) << c.text;
    const engine::Color want(c.bytes);
    // Equality is exact, so a parsed channel must be the very float that converting the expected
    // byte gives.
    EXPECT_EQ(color.r, want.r) << c.text;
    EXPECT_EQ(color.g, want.g) << c.text;
    EXPECT_EQ(color.b, want.b) << c.text;
    EXPECT_EQ(color.a, want.a) << c.text;
  }
}

}  // namespace
