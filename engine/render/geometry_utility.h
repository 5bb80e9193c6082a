#pragma once
// Frustum planes and box tests, as the engine's GeometryUtility gives them. Plane normals
// point into the frustum.
#include <array>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/plane.h"

namespace engine {

class Camera;

class GeometryUtility {
 public:
  // Left, right, bottom, top, near, far.
  static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
  static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToProjection);
  // False when the box lies wholly on the negative side of any plane.
  static bool TestPlanesAABB(const Plane* planes, size_t count, const Bounds& bounds);
  static bool TestPlanesAABB(const std::vector<Plane>& planes, const Bounds& bounds) {
    return TestPlanesAABB(planes.data(), planes.size(), bounds);
  }
  static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    return TestPlanesAABB(planes.data(), planes.size(), bounds);
  }
};

}  // namespace engine
