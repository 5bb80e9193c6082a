#pragma once
// The vertices a graphic builds for its mesh, and the helper that graphics and mesh
// effects fill and rewrite (the engine's UIVertex and VertexHelper).
#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Vector3 normal{0.0f, 0.0f, -1.0f};
  Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
  Color32 color{255, 255, 255, 255};
  Vector4 uv0, uv1, uv2, uv3;

  static UIVertex simpleVert() { return UIVertex(); }
};

class VertexHelper {
 public:
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  // IndexOutOfRangeException for an index outside the vertices.
  void PopulateUIVertex(UIVertex& vertex, int i) const;
  void SetUIVertex(const UIVertex& vertex, int i);
  void AddVert(const Vector3& position, const Color32& color, const Vector4& uv0);
  void AddVert(const UIVertex& v) { vertices_.push_back(v); }
  void AddTriangle(int idx0, int idx1, int idx2);
  // Four corners, as two triangles 0-1-2 and 2-3-0.
  void AddUIVertexQuad(const std::array<UIVertex, 4>& verts);
  // A list of triangles, three vertices each, replacing what was there.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& verts);
  // Every triangle's three vertices, in index order.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

// Mesh effects: the graphic calls every active one on its object after building.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

}  // namespace engine
