#pragma once
// The beams' procedural cone meshes: rings along +Z, an optional cap at the start and an
// optional inward-facing copy of every triangle. UV u marks the cap, v the inner copy.
#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/render/mesh.h"

namespace game {

class LightShaftMeshGenerator {
 public:
  static engine::Ref<engine::Mesh> GenerateCone(float length, float radiusStart, float radiusEnd, int sides,
                                                int segments, bool cap, bool doubleSided);
  static engine::Ref<engine::Mesh> ConeFromAngle(float length, float angle, int sides, int segments, bool cap,
                                                 bool doubleSided);
  static engine::Ref<engine::Mesh> ConeFromStartRadiusAndAngle(float length, float radiusStart, float angle,
                                                               int sides, int segments, bool cap, bool doubleSided);
  // A four-sided beam turns so its edges, not its corners, lie on the axes.
  static float AngleOffset(int sides);
  static engine::Bounds ConeBounds(float length, float radiusStart, float radiusEnd);
  static int IndexCount(int sides, int segments, bool cap, bool doubleSided);
  static int VertexCount(int sides, int segments, bool cap, bool doubleSided);
  // The shared cone's counts, from the configuration.
  static int SharedConeIndexCount();
  static int SharedConeVertexCount();
};

}  // namespace game
