/*
 * Solves the plane equation for a ray's hit distance, and prints planes with a number format.
 */
#include "engine/math/plane.h"

#include "engine/math/float_format.h"
#include "engine/math/mathf.h"

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float vdot = Vector3::Dot(ray.direction(), normal_);
  float ndot = -Vector3::Dot(ray.origin(), normal_) - distance_;
  if (Mathf::Approximately(vdot, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  enter = ndot / vdot;
  // A ray that starts on the plane has enter 0 and so counts as a miss.
  return enter > 0.0f;
}

std::string Plane::ToString() const { return ToString("F2"); }

std::string Plane::ToString(std::string_view format) const {
  format = FormatOr(format, "F2");
  return "(normal:" + normal_.ToString(format) + ", distance:" + FormatFloat(distance_, format) + ")";
}

}  // namespace engine
