#pragma once
#include <string>
#include <string_view>

#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

// Axis-aligned box kept as centre and half-size.
class Bounds {
 public:
  Bounds() = default;
  // Note: takes the full size, not the extents.
  Bounds(const Vector3& center, const Vector3& size) : center_(center), extents_(size * 0.5f) {}

  Vector3 center() const { return center_; }
  void set_center(const Vector3& v) { center_ = v; }
  Vector3 size() const { return extents_ * 2.0f; }
  void set_size(const Vector3& v) { extents_ = v * 0.5f; }
  Vector3 extents() const { return extents_; }
  void set_extents(const Vector3& v) { extents_ = v; }
  Vector3 min() const { return center_ - extents_; }
  void set_min(const Vector3& v) { SetMinMax(v, max()); }
  Vector3 max() const { return center_ + extents_; }
  void set_max(const Vector3& v) { SetMinMax(min(), v); }

  void SetMinMax(const Vector3& min, const Vector3& max) {
    extents_ = (max - min) * 0.5f;
    center_ = min + extents_;
  }
  void Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
  void Encapsulate(const Bounds& bounds) {
    Encapsulate(bounds.center_ - bounds.extents_);
    Encapsulate(bounds.center_ + bounds.extents_);
  }
  // Grows the size (not the extents) by amount on every axis.
  void Expand(float amount) { extents_ += Vector3(amount, amount, amount) * 0.5f; }
  void Expand(const Vector3& amount) { extents_ += amount * 0.5f; }

  // Faces count as inside.
  bool Contains(const Vector3& point) const;
  bool Intersects(const Bounds& bounds) const;
  // The point itself when inside.
  Vector3 ClosestPoint(const Vector3& point) const;
  // 0 inside.
  float SqrDistance(const Vector3& point) const;
  bool IntersectRay(const Ray& ray) const {
    float d;
    return IntersectRay(ray, d);
  }
  // distance is to the entry point; it is negative when the ray starts inside.
  bool IntersectRay(const Ray& ray, float& distance) const;

  std::string ToString() const;  // "Center: (0.00, 0.00, 0.00), Extents: (0.00, 0.00, 0.00)"
  std::string ToString(std::string_view format) const;

  friend bool operator==(const Bounds& a, const Bounds& b) {
    return a.center_ == b.center_ && a.extents_ == b.extents_;
  }
  friend bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

 private:
  Vector3 center_;
  Vector3 extents_;
};

}  // namespace engine
