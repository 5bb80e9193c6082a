/*
 * Describes a half-line in 3D and in 2D by a starting point and a direction. Constructors and
 * set_direction normalise what they are given, which lets GetPoint treat its argument as a plain
 * distance.
 */
#pragma once
#include <string>
#include <string_view>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// The direction is always stored normalised.
class Ray {
 public:
  Ray() = default;
  Ray(const Vector3& origin, const Vector3& direction)
      : origin_(origin), direction_(direction.normalized()) {}

  Vector3 origin() const { return origin_; }
  void set_origin(const Vector3& v) { origin_ = v; }
  Vector3 direction() const { return direction_; }
  void set_direction(const Vector3& v) { direction_ = v.normalized(); }
  Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

  std::string ToString() const;  // "Origin: (0.00, 0.00, 0.00), Dir: (0.00, 0.00, 1.00)"
  std::string ToString(std::string_view format) const;

 private:
  Vector3 origin_;
  Vector3 direction_;
};

// A default constructed Ray2D has direction (0, 0), and so does one given a direction no longer
// than Vector2::kEpsilon. GetPoint then returns the origin for every finite distance.
class Ray2D {
 public:
  Ray2D() = default;
  Ray2D(const Vector2& origin, const Vector2& direction)
      : origin_(origin), direction_(direction.normalized()) {}

  Vector2 origin() const { return origin_; }
  void set_origin(const Vector2& v) { origin_ = v; }
  Vector2 direction() const { return direction_; }
  void set_direction(const Vector2& v) { direction_ = v.normalized(); }
  // With origin (1, 1) and a direction given as (0, 5), GetPoint(2) is (1, 3).
  Vector2 GetPoint(float distance) const { return origin_ + direction_ * distance; }

  std::string ToString() const;
  std::string ToString(std::string_view format) const;

 private:
  Vector2 origin_;
  Vector2 direction_;
};

}  // namespace engine
