/*
 * Defines a three-float vector with its constants, small inline operations and free operators; the
 * longer methods are only declared. Its constructors and conversions are implicit between two and
 * three components, which is why some operators are explicitly deleted. Comparison is by closeness
 * rather than bit equality, and it shares its tolerance with normalising. Arithmetic is unchecked:
 * a zero divisor yields infinities or NaN, so callers test lengths before dividing.
 */
#pragma once
#include <cmath>
#include <string>
#include <string_view>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // A length limit in Normalize and the Slerp and RotateTowards checks; operator== uses its square
  // as a limit on squared distance.
  static constexpr float kEpsilon = 0.00001f;
  // Lower bound for the product of two lengths in Angle, hence far smaller than kEpsilon.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // Implicit both ways, as in the engine: z is dropped or set to 0.
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
  constexpr operator Vector2() const { return {x, y}; }

  // These constants are functions because a class cannot hold constexpr static members of its own,
  // still incomplete type.
  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  // Forward is +z, so that Cross(right(), up()) equals forward().
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
  // Cannot be recognised with ==: infinity minus infinity is NaN, so even two positiveInfinity()
  // values compare unequal.
  static constexpr Vector3 positiveInfinity() {
    return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  }
  static constexpr Vector3 negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
  }

  // Throws IndexOutOfRangeException outside 0..2.
  float& operator[](int index);
  float operator[](int index) const;

  void Set(float newX, float newY, float newZ) { x = newX; y = newY; z = newZ; }
  // Avoids the root, which is enough for comparing lengths as long as the limit is squared too.
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  // The sum is formed in float and only the root in double, so components beyond about 1.8e19
  // overflow to an infinite length.
  float magnitude() const {
    return static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y + z * z)));
  }
  // Zero when the magnitude is at most kEpsilon (1e-5).
  Vector3 normalized() const { return Normalize(*this); }
  // Overwrites the vector, so one too short to normalise becomes zero instead of keeping its
  // value.
  void Normalize() { *this = Normalize(*this); }

  std::string ToString() const;  // "(1.00, 2.00, 3.00)"
  std::string ToString(std::string_view format) const;

  static Vector3 Normalize(const Vector3& value);
  // For unit vectors this is the cosine of the angle between them, the form the arc methods pass
  // to acos.
  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Perpendicular to both inputs and zero for parallel ones. Swapping a and b flips the sign,
  // which SignedAngle depends on.
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b);
  static float Magnitude(const Vector3& v) { return v.magnitude(); }
  static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  // A t outside 0..1 extrapolates: t = 2 lands as far beyond b as b is from a.
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  // Interpolates direction along the arc and length linearly.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  // Stops on target instead of overshooting; a negative delta moves away from it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  // Angle and length are limited separately, so either one may reach the target first.
  static Vector3 RotateTowards(const Vector3& current, const Vector3& target,
                               float maxRadiansDelta, float maxMagnitudeDelta);
  // Degrees in [0, 180]; 0 when either vector is (near) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  // Angle signed by which side of axis the turn from -> to lies.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  // Shortens only: (3, 4, 0) with a limit of 2 becomes (1.2, 1.6, 0), while a vector within the
  // limit is returned as it is.
  static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
  static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
  // A near-zero planeNormal defines no plane, so vector comes back unchanged, whereas Project
  // gives zero.
  static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
  static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
  // Normalises normal, then makes tangent unit length and perpendicular to it.
  static void OrthoNormalize(Vector3& normal, Vector3& tangent);
  // The arguments take priority in order: normal keeps its direction, tangent adjusts to it, and
  // binormal adjusts to both.
  static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  void Scale(const Vector3& s) { x *= s.x; y *= s.y; z *= s.z; }
  // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
  // 3, 0), the lower corner of their bounding box.
  static Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Pass the same currentVelocity variable on each step of one motion; it is both read and
  // written.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target,
                            Vector3& currentVelocity, float smoothTime, float deltaTime,
                            float maxSpeed = Mathf::Infinity);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
// The engine has no component-wise product for Vector3 (use Scale); without these the
// implicit Vector2 conversion would pick Vector2's and drop z.
Vector3 operator*(const Vector3& a, const Vector3& b) = delete;
Vector3 operator/(const Vector3& a, const Vector3& b) = delete;
inline Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
inline Vector3& operator/=(Vector3& a, float d) { return a = a / d; }
// Equal when the squared distance is below kEpsilon squared (9.9999994e-11).
inline bool operator==(const Vector3& a, const Vector3& b) {
  // Closeness is not transitive: x values 0, 8e-6 and 1.6e-5 are equal as neighbours, but the
  // outer two differ. That makes this equality unsuitable for hash keys. A NaN component makes the
  // vectors unequal.
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

}  // namespace engine
