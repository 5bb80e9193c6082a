/*
 * Provides an integer counterpart to Vector2 with exact equality and a matching hash, so it can
 * serve as a key in unordered containers. It converts to Vector2 implicitly, while the way back
 * needs an explicit choice of floor, ceil or round. Arithmetic stays in int, but lengths are
 * computed in double.
 */
#pragma once
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

struct Vector2Int {
  int x = 0;
  int y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
  // Being implicit, this lets integer vectors go wherever a Vector2 is expected. Floats hold
  // integers exactly only up to 16777216, so 16777217 loses its last unit.
  constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

  static constexpr Vector2Int zero() { return {0, 0}; }
  static constexpr Vector2Int one() { return {1, 1}; }
  static constexpr Vector2Int up() { return {0, 1}; }
  static constexpr Vector2Int down() { return {0, -1}; }
  static constexpr Vector2Int left() { return {-1, 0}; }
  static constexpr Vector2Int right() { return {1, 0}; }

  // Throws IndexOutOfRangeException outside 0..1.
  int& operator[](int index);
  int operator[](int index) const;

  void Set(int newX, int newY) { x = newX; y = newY; }
  // Computed in int, so the sum must stay within int range: (32767, 32767) still fits, (32768,
  // 32768) does not. magnitude() widens to double first and has no such limit.
  int sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
  }
  void Clamp(const Vector2Int& min, const Vector2Int& max) {
    // The upper bound is applied last, so it wins if the bounds are reversed: x = 5 with min 8 and
    // max 3 becomes 8, then 3.
    x = Mathf::Max(min.x, x);
    x = Mathf::Min(max.x, x);
    y = Mathf::Max(min.y, y);
    y = Mathf::Min(max.y, y);
  }

  std::string ToString() const;  // "(1, 2)"

  static float Distance(const Vector2Int& a, const Vector2Int& b);
  static Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  static Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2Int FloorToInt(const Vector2& v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
  }
  static Vector2Int CeilToInt(const Vector2& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
  }
  static Vector2Int RoundToInt(const Vector2& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
  }
};

constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
// Component-wise like Scale, not a dot product.
constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2Int operator-(const Vector2Int& a) { return {-a.x, -a.y}; }
constexpr Vector2Int operator*(const Vector2Int& a, int d) { return {a.x * d, a.y * d}; }
constexpr Vector2Int operator*(int d, const Vector2Int& a) { return {a.x * d, a.y * d}; }
// Integer division truncating towards zero; throws on a zero divisor like the runtime.
Vector2Int operator/(const Vector2Int& a, int d);
inline Vector2Int& operator+=(Vector2Int& a, const Vector2Int& b) { return a = a + b; }
inline Vector2Int& operator-=(Vector2Int& a, const Vector2Int& b) { return a = a - b; }
// Exact comparison, which the hash below relies on: equal vectors must produce equal hashes.
// Comparing with a Vector2 instead converts this side and uses the tolerant float comparison.
constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(const Vector2Int& a, const Vector2Int& b) { return !(a == b); }

}  // namespace engine

// The specialisation lets std::unordered_map and std::unordered_set take Vector2Int keys without
// naming a hasher.
template <>
struct std::hash<engine::Vector2Int> {
  size_t operator()(const engine::Vector2Int& v) const noexcept {
    // Packs x into the upper 32 bits and y into the lower, so (1, 2) becomes 4294967298. The
    // unsigned cast matters for negative y: without it, sign extension would fill the upper half
    // with ones and invert the bits of x.
    return std::hash<long long>()((static_cast<long long>(v.x) << 32) ^ static_cast<unsigned>(v.y));
  }
};
