/*
 * Builds the beam meshes from plain numbers. The two angle-based entry points turn an opening
 * angle into an end radius and hand over to GenerateCone, which lays out the side rings, then an
 * optional start cap, then an optional inward-facing copy, and indexes them in the same order. The
 * counting functions repeat that layout arithmetic without building anything, so a layout change
 * has to be made in both places. No state is kept between calls.
 */
#include "game/effects/light_shaft_mesh_generator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"
#include "game/effects/light_shaft_config.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

using engine::Mathf;

// In radians: 0.7853982 is 45 degrees, which puts the four corners at 45, 135, 225 and 315
// degrees.
float LightShaftMeshGenerator::AngleOffset(int sides) { return sides == 4 ? 0.7853982f : 0.0f; }

// The larger radius bounds both ends: length 10 with radii 1 and 3 gives centre (0, 0, 5) and
// extents (3, 3, 5).
engine::Bounds LightShaftMeshGenerator::ConeBounds(float length, float radiusStart, float radiusEnd) {
  const float r = std::max(radiusStart, radiusEnd);
  engine::Bounds b;
  b.set_center(Vector3(0, 0, length * 0.5f));
  b.set_extents(Vector3(r, r, length * 0.5f));
  return b;
}

int LightShaftMeshGenerator::IndexCount(int sides, int segments, bool cap, bool doubleSided) {
  int n = 6 * sides * (segments + 1) + (cap ? 3 * sides : 0);
  return doubleSided ? 2 * n : n;
}

// Segments are the rings between the two end rings; the cap adds one more ring and a centre. Four
// sides, no segments and a cap give 4 * 3 + 1 = 13 vertices. With a cap this matches GenerateCone
// for a start radius above zero, as it builds no cap otherwise.
int LightShaftMeshGenerator::VertexCount(int sides, int segments, bool cap, bool doubleSided) {
  int n = cap ? sides * (segments + 3) + 1 : sides * (segments + 2);
  return doubleSided ? 2 * n : n;
}

int LightShaftMeshGenerator::SharedConeIndexCount() {
  const LightShaftConfig& c = *LightShaftConfig::Instance();
  return IndexCount(c.SharedConeSides, c.SharedConeSegments, true, c.RequiresDoubleSidedMesh());
}

int LightShaftMeshGenerator::SharedConeVertexCount() {
  const LightShaftConfig& c = *LightShaftConfig::Instance();
  return VertexCount(c.SharedConeSides, c.SharedConeSegments, true, c.RequiresDoubleSidedMesh());
}

// The angle is the full opening in degrees: length 10 at 90 degrees gives an end radius of 10. The
// zero start radius means no cap is built, whatever the cap argument says.
engine::Ref<engine::Mesh> LightShaftMeshGenerator::ConeFromAngle(float length, float angle, int sides, int segments,
                                                                 bool cap, bool doubleSided) {
  return GenerateCone(length, 0.0f, length * std::tan(angle * Mathf::Deg2Rad * 0.5f), sides, segments, cap, doubleSided);
}

engine::Ref<engine::Mesh> LightShaftMeshGenerator::ConeFromStartRadiusAndAngle(float length, float radiusStart,
                                                                               float angle, int sides, int segments,
                                                                               bool cap, bool doubleSided) {
  return GenerateCone(length, radiusStart, length * std::tan(angle * Mathf::Deg2Rad * 0.5f), sides, segments, cap,
                      doubleSided);
}

engine::Ref<engine::Mesh> LightShaftMeshGenerator::GenerateCone(float length, float radiusStart, float radiusEnd,
                                                                int sides, int segments, bool cap, bool doubleSided) {
  const int s = sides, g = segments;
  // Tests the radius as passed: r0 is raised to at least 0.001, so it could not tell a pointed
  // start.
  const bool withCap = cap && radiusStart > 0.0f;
  const float r0 = std::max(radiusStart, 0.001f);
  const int sideVertices = s * (g + 2);
  const int half = withCap ? sideVertices + 1 + s : sideVertices;
  const int total = doubleSided ? 2 * half : half;

  std::vector<Vector3> vertices(static_cast<size_t>(total));
  std::vector<Vector2> uv(static_cast<size_t>(total));
  const float offset = AngleOffset(s);
  for (int i = 0; i < s; ++i) {
    const float angle = static_cast<float>(i) * 2.0f * Mathf::PI / static_cast<float>(s) + offset;
    const float c = std::cos(angle), sn = std::sin(angle);
    for (int j = 0; j < g + 2; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(g + 1);
      const float radius = r0 + std::clamp(t, 0.0f, 1.0f) * (radiusEnd - r0);
      vertices[static_cast<size_t>(i + j * s)] = Vector3(radius * c, radius * sn, t * length);
    }
  }
  const int centre = sideVertices;
  // The cap repeats the start ring instead of sharing its vertices, because its UVs differ from
  // those of the sides.
  if (withCap) {
    vertices[static_cast<size_t>(centre)] = Vector3(0, 0, 0);
    uv[static_cast<size_t>(centre)] = Vector2(1, 0);
    for (int k = 0; k < s; ++k) {
      const float angle = static_cast<float>(k) * 2.0f * Mathf::PI / static_cast<float>(s) + offset;
      vertices[static_cast<size_t>(centre + 1 + k)] = Vector3(r0 * std::cos(angle), r0 * std::sin(angle), 0);
      uv[static_cast<size_t>(centre + 1 + k)] = Vector2(1, 0);
    }
  }
  if (doubleSided)
    for (int v = 0; v < half; ++v) {
      vertices[static_cast<size_t>(half + v)] = vertices[static_cast<size_t>(v)];
      uv[static_cast<size_t>(half + v)] = Vector2(uv[static_cast<size_t>(v)].x, 1.0f);
    }

  std::vector<int> triangles;
  const int halfIndices = 6 * s * std::max(g + 1, 1) + (withCap ? 3 * s : 0);
  triangles.reserve(static_cast<size_t>(doubleSided ? 2 * halfIndices : halfIndices));
  auto vi = [s](int i, int j) { return i + j * s; };
  for (int i = 0; i < s; ++i) {
    // Wraps the last side back to the first column, so no seam vertices are needed.
    const int next = (i + 1) % s;
    for (int j = 0; j <= g; ++j) {
      triangles.insert(triangles.end(), {vi(i, j), vi(next, j), vi(i, j + 1)});
      triangles.insert(triangles.end(), {vi(next, j + 1), vi(i, j + 1), vi(next, j)});
    }
  }
  if (withCap) {
    for (int k = 0; k <= s - 2; ++k) triangles.insert(triangles.end(), {centre, centre + 2 + k, centre + 1 + k});
    triangles.insert(triangles.end(), {centre, centre + 1, centre + s});
  }
  if (doubleSided) {
    // Taken before the loop, since the inserts grow the vector. Swapping the last two indices
    // reverses the winding: with half = 13, triangle (0, 1, 4) becomes (13, 17, 14).
    const size_t n = triangles.size();
    for (size_t t = 0; t < n; t += 3)
      triangles.insert(triangles.end(), {triangles[t] + half, triangles[t + 2] + half, triangles[t + 1] + half});
  }

  engine::Ref<engine::Mesh> mesh = engine::Mesh::New();
  // 16-bit indices could not address a finely divided cone with more than 65,536 vertices.
  mesh->set_indexFormat(engine::IndexFormat::UInt32);
  mesh->set_vertices(vertices);
  mesh->set_uv(uv);
  mesh->set_triangles(triangles);
  mesh->set_bounds(ConeBounds(length, r0, radiusEnd));
  return mesh;
}

}  // namespace game
