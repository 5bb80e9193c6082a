/*
 * Provides a two-float value type with component-wise arithmetic, tolerance-based equality and the
 * usual geometric helpers. Short operations are inline here, and many are constexpr. Operators
 * return new values, while Set, Normalize, writes through the index operator and the compound
 * assignments change the vector in place.
 */
#pragma once
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/math/mathf.h"

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Serves both as the shortest length normalized() will scale and as the distance within which
  // two vectors count as equal.
  static constexpr float kEpsilon = 0.00001f;
  // Compared in Angle with the product of both lengths, so it is far smaller than kEpsilon to let
  // short vectors still have an angle.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }
  static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
  static constexpr Vector2 negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity};
  }

  // Throws IndexOutOfRangeException outside 0..1.
  float& operator[](int index);
  float operator[](int index) const;

  void Set(float newX, float newY) { x = newX; y = newY; }
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const {
    // The squares are summed in float and only the root is taken in double, so components beyond
    // about 1.8e19 give an infinite length.
    return static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y)));
  }
  // Zero when the magnitude is at most kEpsilon.
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }

  std::string ToString() const;  // "(1.00, 2.00)"
  std::string ToString(std::string_view format) const;

  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b);
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  // Works per component, so the result may equal neither input: (1, 4) and (3, 2) give (1, 2).
  static Vector2 Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static Vector2 Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  // A quarter turn counter-clockwise with the length kept: (1, 0) becomes (0, 1).
  static Vector2 Perpendicular(const Vector2& d) { return {-d.y, d.x}; }
  static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
  // Degrees in [0, 180]; 0 when either vector is (near) zero.
  static float Angle(const Vector2& from, const Vector2& to);
  // Degrees in [-180, 180], positive counter-clockwise.
  static float SignedAngle(const Vector2& from, const Vector2& to);
  static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
  static float SqrMagnitude(const Vector2& a) { return a.sqrMagnitude(); }
  // currentVelocity is read and rewritten on each call, so the caller must keep one variable per
  // smoothed value and pass it back unchanged next time.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target,
                            Vector2& currentVelocity, float smoothTime, float deltaTime,
                            float maxSpeed = Mathf::Infinity);
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
// Multiplies component by component, the same as Scale; use Dot for the scalar product.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
// Nothing checks for zero: a zero component in b gives infinity or NaN in that component, by
// floating-point rules.
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
// The right side is evaluated into a temporary before the assignment, so a += a doubles the vector
// correctly.
inline Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
inline Vector2& operator/=(Vector2& a, float d) { return a = a / d; }
// Equal when the squared distance is below kEpsilon squared (9.9999994e-11).
inline bool operator==(const Vector2& a, const Vector2& b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  // Closeness does not chain: x values 0, 0.8e-5 and 1.6e-5 match their neighbours, but the first
  // and last differ. Comparisons involving NaN are false, and infinity minus infinity is NaN, so
  // positiveInfinity() does not equal itself.
  return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

}  // namespace engine
