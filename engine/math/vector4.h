/*
 * Defines a four-float vector with inline arithmetic and free operators, declaring the longer
 * methods. It converts implicitly from and to the two- and three-component vectors, filling with
 * zeros on the way up and dropping components on the way down. Normalising and comparison use the
 * same small tolerance as the three-component type. Nothing here gives w a special role, so code
 * that uses it as a homogeneous coordinate has to handle that itself.
 */
#pragma once
#include <cmath>
#include <string>
#include <string_view>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  // The shortest length that still normalises must exceed this; operator== compares squared
  // distance with its square.
  static constexpr float kEpsilon = 0.00001f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Leaves w at 0, not 1, so a point meant for a translating matrix needs its w set explicitly.
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
  constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
  // Implicit both ways, as in the engine: missing components are 0.
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
  constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
  // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3). Converting back
  // yields w = 0, so a round trip loses it.
  constexpr operator Vector3() const { return {x, y, z}; }
  constexpr operator Vector2() const { return {x, y}; }

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  // Test components for infinity instead of using ==, because the difference of two infinities is
  // NaN and compares as unequal.
  static constexpr Vector4 positiveInfinity() {
    return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  }
  static constexpr Vector4 negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity,
            Mathf::NegativeInfinity};
  }

  // Throws IndexOutOfRangeException outside 0..3.
  float& operator[](int index);
  float operator[](int index) const;

  void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }
  // Includes w, so a vector converted from three components keeps its squared length only because
  // w is filled with 0.
  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const {
    return static_cast<float>(std::sqrt(static_cast<double>(sqrMagnitude())));
  }
  // Zero when the magnitude is at most kEpsilon.
  Vector4 normalized() const;
  // A vector at or below the tolerance is overwritten with zero.
  void Normalize() { *this = normalized(); }

  std::string ToString() const;  // "(1.00, 2.00, 3.00, 4.00)"
  std::string ToString(std::string_view format) const;

  static float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b);
  // Holds t to 0..1, while LerpUnclamped lets it run past either end.
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
  // Moves in a straight line through all four components and returns target itself once it is
  // within reach.
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
  static Vector4 Project(const Vector4& a, const Vector4& b);
  static Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // Picks each component separately, so the result can mix a and b.
  static Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
  static float SqrMagnitude(const Vector4& a) { return a.sqrMagnitude(); }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
// Unchecked: a zero d gives infinities, or NaN for zero components, so normalized() and
// MoveTowards test before they divide.
constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
// No component-wise product in the engine (use Scale); see Vector3.
Vector4 operator*(const Vector4& a, const Vector4& b) = delete;
// Deleted so that the implicit conversions cannot select a smaller vector's operator and lose
// components.
Vector4 operator/(const Vector4& a, const Vector4& b) = delete;
inline Vector4& operator+=(Vector4& a, const Vector4& b) { return a = a + b; }
inline Vector4& operator-=(Vector4& a, const Vector4& b) { return a = a - b; }
inline Vector4& operator*=(Vector4& a, float d) { return a = a * d; }
inline Vector4& operator/=(Vector4& a, float d) { return a = a / d; }
inline bool operator==(const Vector4& a, const Vector4& b) {
  // A difference in w alone is enough to make two vectors unequal. Since this is a tolerance, a
  // equal to b and b equal to c does not imply a equal to c.
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, dw = a.w - b.w;
  return dx * dx + dy * dy + dz * dz + dw * dw < Vector4::kEpsilon * Vector4::kEpsilon;
}
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

}  // namespace engine
