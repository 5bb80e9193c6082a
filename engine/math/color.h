#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/mathf.h"
#include "engine/math/vector4.h"

namespace engine {

struct Color32;

// RGBA in floats, usually 0..1 (HDR values above 1 are allowed). Default constructed it
// is (0, 0, 0, 0), as in the engine.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Divides by 255.
  Color(const Color32& c);
  constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr operator Vector4() const { return {r, g, b, a}; }

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // The engine's yellow is not (1, 1, 0).
  static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // Throws IndexOutOfRangeException outside 0..3.
  float& operator[](int index);
  float operator[](int index) const;

  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
  // sRGB <-> linear on r, g, b; alpha unchanged.
  Color linear() const;
  Color gamma() const;

  std::string ToString() const;  // "RGBA(1.000, 0.000, 0.000, 1.000)"
  std::string ToString(std::string_view format) const;

  static Color Lerp(const Color& a, const Color& b, float t);
  static Color LerpUnclamped(const Color& a, const Color& b, float t);
  // H, S, V in 0..1; hue wraps. Without hdr the result is clamped to 0..1.
  static Color HSVToRGB(float H, float S, float V, bool hdr = true);
  static void RGBToHSV(const Color& rgbColor, float& H, float& S, float& V);
};

constexpr Color operator+(const Color& a, const Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
constexpr Color operator-(const Color& a, const Color& b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
constexpr Color operator*(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
constexpr Color operator*(const Color& a, float d) { return {a.r * d, a.g * d, a.b * d, a.a * d}; }
constexpr Color operator*(float d, const Color& a) { return {a.r * d, a.g * d, a.b * d, a.a * d}; }
constexpr Color operator/(const Color& a, float d) { return {a.r / d, a.g / d, a.b / d, a.a / d}; }
inline Color& operator+=(Color& a, const Color& b) { return a = a + b; }
inline Color& operator-=(Color& a, const Color& b) { return a = a - b; }
inline Color& operator*=(Color& a, const Color& b) { return a = a * b; }
inline Color& operator*=(Color& a, float d) { return a = a * d; }
inline Color& operator/=(Color& a, float d) { return a = a / d; }
// The Vector4 rule: equal when the squared distance is below 1e-10.
inline bool operator==(const Color& a, const Color& b) {
  return static_cast<Vector4>(a) == static_cast<Vector4>(b);
}
inline bool operator!=(const Color& a, const Color& b) { return !(a == b); }

// RGBA in bytes.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel clamped to 0..1, times 255, rounded half to even.
  Color32(const Color& c);

  // Throws IndexOutOfRangeException outside 0..3.
  uint8_t& operator[](int index);
  uint8_t operator[](int index) const;

  std::string ToString() const;  // "RGBA(255, 0, 0, 255)"

  // Truncates towards zero like the engine's byte cast.
  static Color32 Lerp(const Color32& a, const Color32& b, float t);
  static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);
  // All four channels times the factor, clamped to 0..255 and truncated.
  Color32 Tint(float factor) const;
};

constexpr bool operator==(const Color32& x, const Color32& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

}  // namespace engine
