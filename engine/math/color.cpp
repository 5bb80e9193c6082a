/*
 * Converts colours between float and byte channels, linear and gamma space, RGB and HSV, and
 * blends, tints and prints them. Two routes lead from float to byte: the Color32 constructor
 * saturates and rounds through ToByte, while the byte blends truncate and wrap through
 * TruncateToByte. The clamped Lerp forms limit t and hand over to the unclamped ones, which hold
 * the arithmetic.
 */
#include "engine/math/color.h"

#include <cmath>

#include "engine/core/exceptions.h"
#include "engine/math/float_format.h"

namespace engine {

namespace {

// 0.5 becomes 127.5 and rounds to the even 128; 1.5 is clamped first and gives 255 instead of
// wrapping.
uint8_t ToByte(float channel) {
  // Multiplied in float, as the engine does, before rounding.
  float v = Mathf::Clamp01(channel) * 255.0f;
  return static_cast<uint8_t>(Mathf::RoundToInt(v));
}

// The runtime's float-to-byte cast: truncate, then keep the low 8 bits.
uint8_t TruncateToByte(float v) {
  // Converting a float that does not fit in int32_t is undefined in C++, so such values, and NaN,
  // which fails both comparisons, give 0.
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  // Wraps instead of saturating: 300 becomes 44 and -1 becomes 255.
  return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFFu);
}

}  // namespace

Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

float& Color::operator[](int index) {
  switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw IndexOutOfRangeException("Invalid Color index(" + std::to_string(index) + ")!");
  }
}

// Shares the switch and its exception with the writable overload; the reference is only read here,
// so a const object is not modified.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

Color Color::linear() const {
  return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g),
          Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
  return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g),
          Mathf::LinearToGammaSpace(b), a};
}

std::string Color::ToString() const { return ToString("F3"); }

std::string Color::ToString(std::string_view format) const {
  format = FormatOr(format, "F3");
  return "RGBA(" + FormatFloat(r, format) + ", " + FormatFloat(g, format) + ", " +
         FormatFloat(b, format) + ", " + FormatFloat(a, format) + ")";
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
  if (S == 0.0f) return {V, V, V, 1.0f};
  if (V == 0.0f) return {0.0f, 0.0f, 0.0f, 1.0f};
  float h6 = H * 6.0f;
  float sectorF = std::floor(h6);
  float f = h6 - sectorF;
  // fmod keeps the sign of its argument, so a negative hue needs the correction below. H = -0.25
  // gives h6 = -1.5, floor -2 and f = 0.5, and sector -2 becomes 4.
  int sector = static_cast<int>(std::fmod(sectorF, 6.0f));
  if (sector < 0) sector += 6;
  // p is the lowest channel, q falls and t rises across a sector. With H = 0.25, S = 1 and V = 1,
  // sector is 1 and f is 0.5, so the result is (0.5, 1, 0).
  float p = V * (1.0f - S);
  float q = V * (1.0f - S * f);
  float t = V * (1.0f - S * (1.0f - f));
  Color c{0.0f, 0.0f, 0.0f, 1.0f};
  switch (sector) {
    case 0: c.r = V; c.g = t; c.b = p; break;
    case 1: c.r = q; c.g = V; c.b = p; break;
    case 2: c.r = p; c.g = V; c.b = t; break;
    case 3: c.r = p; c.g = q; c.b = V; break;
    case 4: c.r = t; c.g = p; c.b = V; break;
    default: c.r = V; c.g = p; c.b = q; break;
  }
  if (!hdr) {
    c.r = Mathf::Clamp01(c.r);
    c.g = Mathf::Clamp01(c.g);
    c.b = Mathf::Clamp01(c.b);
  }
  return c;
}

void Color::RGBToHSV(const Color& c, float& H, float& S, float& V) {
  float max = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
  float min = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
  float delta = max - min;
  V = max;
  // Black and greys have no hue; leaving here also avoids dividing by a zero max or delta below.
  if (max <= 0.0f || delta <= 0.0f) {
    H = 0.0f;
    S = 0.0f;
    return;
  }
  S = delta / max;
  float h;
  // The largest channel picks the third of the colour circle, at offset 0, 2 or 4 in sixths, and
  // the other two give the shift from it.
  if (max == c.r)
    h = (c.g - c.b) / delta;
  else if (max == c.g)
    h = 2.0f + (c.b - c.r) / delta;
  else
    h = 4.0f + (c.r - c.g) / delta;
  h /= 6.0f;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which wraps
  // to about 0.917.
  if (h < 0.0f) h += 1.0f;
  H = h;
}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

uint8_t& Color32::operator[](int index) {
  switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw IndexOutOfRangeException("Invalid Color32 index(" + std::to_string(index) + ")!");
  }
}

uint8_t Color32::operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

std::string Color32::ToString() const {
  return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) +
         ", " + std::to_string(a) + ")";
}

Color32 Color32::Tint(float factor) const {
  auto ch = [factor](uint8_t x) {
    // The limits apply before the cast, which then truncates: 101 * 0.5 = 50.5 gives 50, and 200 *
    // 1.5 gives 255.
    const float v = static_cast<float>(x) * factor;
    // NaN compares false both ways and is taken as 0.
    return static_cast<uint8_t>(v >= 255.0f ? 255.0f : v > 0.0f ? v : 0.0f);
  };
  return {ch(r), ch(g), ch(b), ch(a)};
}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t) {
  auto ch = [t](uint8_t x, uint8_t y) {
    // The bytes are promoted to int before subtracting, so a falling channel works: 200 to 100 at
    // t = 0.25 gives 175. Past the ends the result wraps: 200 to 250 at t = 2 makes 300, stored as
    // 44.
    return TruncateToByte(static_cast<float>(x) + static_cast<float>(y - x) * t);
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

}  // namespace engine
