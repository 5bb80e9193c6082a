/*
 * Answers geometric queries on an axis-aligned box and formats it as text. The queries rest on the
 * two corners min() and max(), rebuilt from centre and half-size on each call, and then compare
 * one axis at a time. A box with a negative half-size has min above max on that axis, so Contains
 * rejects every point.
 */
#include "engine/math/bounds.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/math/float_format.h"

namespace engine {

bool Bounds::Contains(const Vector3& p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Separate on a single axis means separate altogether; boxes that merely touch still count as
// intersecting.
bool Bounds::Intersects(const Bounds& b) const {
  Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
  return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
         hi.z >= blo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
  Vector3 lo = min(), hi = max();
  return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y),
          Mathf::Clamp(p.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vector3& p) const {
  Vector3 d = p - ClosestPoint(p);
  return d.sqrMagnitude();
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  const Vector3 o = ray.origin(), dir = ray.direction(), lo = min(), hi = max();
  double tNear = -std::numeric_limits<double>::infinity();
  double tFar = std::numeric_limits<double>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    double oa = o[axis], da = dir[axis], la = lo[axis], ha = hi[axis];
    if (da == 0.0) {
      // Parallel to this slab: inside it or never.
      if (oa < la || oa > ha) {
        distance = 0.0f;
        return false;
      }
      continue;
    }
    // A box from -1 to 1 and a ray from x = -3 along +x give t1 = 2 and t2 = 4, so distance is 2.
    double t1 = (la - oa) / da, t2 = (ha - oa) / da;
    // A negative direction meets the high face first, so the pair is put in entry, exit order.
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) tNear = t1;
    if (t2 < tFar) tFar = t2;
  }
  if (tNear > tFar || tFar < 0.0) {
    distance = 0.0f;
    return false;
  }
  distance = static_cast<float>(tNear);
  return true;
}

std::string Bounds::ToString() const { return ToString("F2"); }

std::string Bounds::ToString(std::string_view format) const {
  format = FormatOr(format, "F2");
  return "Center: " + center_.ToString(format) + ", Extents: " + extents_.ToString(format);
}

}  // namespace engine
