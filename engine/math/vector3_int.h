/*
 * Defines a three-int vector with exact arithmetic and equality, plus a hash so that it can key
 * unordered containers. It turns into the float vector implicitly, but the way back goes through
 * FloorToInt, CeilToInt or RoundToInt, so the caller has to choose the rounding. Sums and products
 * stay in int and must fit it, while the length and distance methods work in double.
 */
#pragma once
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

#include "engine/math/mathf.h"
#include "engine/math/vector2_int.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector3Int {
  int x = 0;
  int y = 0;
  int z = 0;

  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3Int(int x_, int y_) : x(x_), y(y_), z(0) {}
  // Float holds integers exactly only up to 2^24, so 16777217 becomes 16777216.
  constexpr operator Vector3() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
  // Explicit in the engine, both ways.
  explicit constexpr operator Vector2Int() const { return {x, y}; }
  explicit constexpr Vector3Int(const Vector2Int& v) : x(v.x), y(v.y), z(0) {}

  static constexpr Vector3Int zero() { return {0, 0, 0}; }
  static constexpr Vector3Int one() { return {1, 1, 1}; }
  static constexpr Vector3Int up() { return {0, 1, 0}; }
  static constexpr Vector3Int down() { return {0, -1, 0}; }
  static constexpr Vector3Int left() { return {-1, 0, 0}; }
  static constexpr Vector3Int right() { return {1, 0, 0}; }
  static constexpr Vector3Int forward() { return {0, 0, 1}; }
  static constexpr Vector3Int back() { return {0, 0, -1}; }

  // Throws IndexOutOfRangeException outside 0..2.
  int& operator[](int index);
  int operator[](int index) const;

  void Set(int newX, int newY, int newZ) { x = newX; y = newY; z = newZ; }
  // Computed in int, so the sum of squares must fit: (30000, 30000, 30000) would need 2.7e9, above
  // the limit of 2147483647. magnitude() widens to double first and has no such bound.
  int sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const {
    double dx = x, dy = y, dz = z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  // The upper bound is applied last and therefore wins if the bounds cross: x = 5 with min 7 and
  // max 3 ends as 3.
  void Clamp(const Vector3Int& min, const Vector3Int& max) {
    x = Mathf::Min(max.x, Mathf::Max(min.x, x));
    y = Mathf::Min(max.y, Mathf::Max(min.y, y));
    z = Mathf::Min(max.z, Mathf::Max(min.z, z));
  }

  std::string ToString() const;  // "(1, 2, 3)"

  static float Distance(const Vector3Int& a, const Vector3Int& b);
  static Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  static Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  // Rounds towards negative infinity, so -1.5 becomes -2 where a plain cast would give -1. This
  // keeps grid cells the same size on both sides of zero.
  static Vector3Int FloorToInt(const Vector3& v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
  }
  static Vector3Int CeilToInt(const Vector3& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
  }
  static Vector3Int RoundToInt(const Vector3& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
  }
};

constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// Component-wise like Scale; the float vector deletes this operator instead.
constexpr Vector3Int operator*(const Vector3Int& a, const Vector3Int& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vector3Int operator-(const Vector3Int& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3Int operator*(const Vector3Int& a, int d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3Int operator*(int d, const Vector3Int& a) { return {a.x * d, a.y * d, a.z * d}; }
// Integer division truncating towards zero; throws on a zero divisor like the runtime.
Vector3Int operator/(const Vector3Int& a, int d);
inline Vector3Int& operator+=(Vector3Int& a, const Vector3Int& b) { return a = a + b; }
inline Vector3Int& operator-=(Vector3Int& a, const Vector3Int& b) { return a = a - b; }
// Exact, unlike the float vector's tolerant comparison, so equal values also hash equally as
// std::hash requires.
constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(const Vector3Int& a, const Vector3Int& b) { return !(a == b); }

}  // namespace engine

template <>
struct std::hash<engine::Vector3Int> {
  size_t operator()(const engine::Vector3Int& v) const noexcept {
    size_t h = std::hash<int>()(v.x);
    // Multiplication binds tighter than ^, so the running hash is scaled before the next component
    // is mixed in. That makes component order matter, and unsigned overflow simply wraps.
    h = h * 1000003u ^ std::hash<int>()(v.y);
    h = h * 1000003u ^ std::hash<int>()(v.z);
    return h;
  }
};
