/*
 * Derives six inward-facing frustum planes from a view-projection matrix and tests boxes against
 * them.
 */
#include "engine/render/geometry_utility.h"

#include <cmath>

#include "engine/render/camera.h"

namespace engine {

namespace {

Plane Normalised(float a, float b, float c, float d) {
  const float len = std::sqrt(a * a + b * b + c * c);
  // A zero normal gives a default plane instead of a division by zero.
  if (len <= 0.0f) return Plane();
  Plane p;
  p.set_normal(Vector3(a / len, b / len, c / len));
  // The distance is scaled with the normal: (0, 0, 2, 4) becomes normal (0, 0, 1), distance 2.
  p.set_distance(d / len);
  return p;
}

}  // namespace

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
  return CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
  // Rows of the matrix, combined as clip-space inequalities -w <= x, y, z <= w.
  auto row = [&](int r, float s, float& a, float& b, float& c, float& d) {
    a = m(3, 0) + s * m(r, 0);
    b = m(3, 1) + s * m(r, 1);
    c = m(3, 2) + s * m(r, 2);
    d = m(3, 3) + s * m(r, 3);
  };
  std::array<Plane, 6> out;
  const int rows[6] = {0, 0, 1, 1, 2, 2};
  // The order is left, right, bottom, top, near, far; an identity matrix gives a left plane of
  // normal (1, 0, 0), distance 1.
  const float signs[6] = {1, -1, 1, -1, 1, -1};
  for (int i = 0; i < 6; ++i) {
    float a, b, c, d;
    row(rows[i], signs[i], a, b, c, d);
    out[static_cast<size_t>(i)] = Normalised(a, b, c, d);
  }
  return out;
}

bool GeometryUtility::TestPlanesAABB(const Plane* planes, size_t count, const Bounds& bounds) {
  const Vector3 c = bounds.center(), e = bounds.extents();
  for (size_t i = 0; i < count; ++i) {
    const Vector3 n = planes[i].normal();
    // The box's reach along the normal. A box is rejected only when wholly behind one plane, so
    // some boxes outside near a corner still pass.
    const float r = std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
    if (Vector3::Dot(n, c) + planes[i].distance() + r < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
