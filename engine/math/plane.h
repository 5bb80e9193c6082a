#pragma once
#include <string>
#include <string_view>

#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

// Points p with Dot(normal, p) + distance == 0; the normal is kept normalised.
class Plane {
 public:
  Plane() = default;
  Plane(const Vector3& inNormal, const Vector3& inPoint)
      : normal_(inNormal.normalized()), distance_(-Vector3::Dot(normal_, inPoint)) {}
  Plane(const Vector3& inNormal, float d) : normal_(inNormal.normalized()), distance_(d) {}
  // Normal along Cross(b - a, c - a): towards a viewer who sees a, b, c clockwise.
  Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

  Vector3 normal() const { return normal_; }
  void set_normal(const Vector3& v) { normal_ = v; }
  float distance() const { return distance_; }
  void set_distance(float v) { distance_ = v; }
  Plane flipped() const { return Plane(-normal_, -distance_); }

  void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    normal_ = inNormal.normalized();
    distance_ = -Vector3::Dot(normal_, inPoint);
  }
  void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    normal_ = Vector3::Cross(b - a, c - a).normalized();
    distance_ = -Vector3::Dot(normal_, a);
  }
  void Flip() { normal_ = -normal_; distance_ = -distance_; }
  void Translate(const Vector3& translation) { distance_ += Vector3::Dot(normal_, translation); }
  static Plane Translate(Plane plane, const Vector3& translation) {
    plane.Translate(translation);
    return plane;
  }

  Vector3 ClosestPointOnPlane(const Vector3& point) const {
    float d = Vector3::Dot(normal_, point) + distance_;
    return point - normal_ * d;
  }
  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal_, point) + distance_; }
  bool GetSide(const Vector3& point) const { return Vector3::Dot(normal_, point) + distance_ > 0.0f; }
  bool SameSide(const Vector3& a, const Vector3& b) const {
    float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
  }
  // enter is the ray distance to the plane; false (enter 0) for a parallel ray, and
  // false with a negative enter when the plane is behind the ray.
  bool Raycast(const Ray& ray, float& enter) const;

  std::string ToString() const;  // "(normal:(0.00, 1.00, 0.00), distance:0.00)"
  std::string ToString(std::string_view format) const;

 private:
  Vector3 normal_;
  float distance_ = 0.0f;
};

}  // namespace engine
