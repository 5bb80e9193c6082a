/*
 * Collects vertices and triangle indices for a mesh, and converts between that indexed form and a
 * flat stream with three vertices per triangle. Access to a single vertex is checked and throws,
 * while indices are accepted unchecked and filtered when the stream is read.
 */
#include "engine/ui/vertex_helper.h"

#include <string>

#include "engine/core/exceptions.h"

namespace engine {

namespace {
void Check(int i, size_t n) {
  // The negative test comes first, as the cast would turn -1 into a huge number.
  if (i < 0 || static_cast<size_t>(i) >= n)
    throw IndexOutOfRangeException("Index " + std::to_string(i) + " is outside the " + std::to_string(n) +
                                   " vertices.");
}
}  // namespace

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
  Check(i, vertices_.size());
  vertex = vertices_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
  Check(i, vertices_.size());
  vertices_[static_cast<size_t>(i)] = vertex;
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector4& uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  vertices_.push_back(v);
}

void VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
  indices_.push_back(idx0);
  indices_.push_back(idx1);
  indices_.push_back(idx2);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& verts) {
  // Taken before the vertices are added: with 4 present, the triangles are 4, 5, 6 and 6, 7, 4.
  const int start = currentVertCount();
  for (auto& v : verts) vertices_.push_back(v);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& verts) {
  Clear();
  vertices_ = verts;
  // One or two leftover vertices form no triangle, so 7 vertices give two.
  for (size_t i = 0; i + 2 < verts.size(); i += 3)
    AddTriangle(static_cast<int>(i), static_cast<int>(i + 1), static_cast<int>(i + 2));
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  // Shared vertices are repeated, so a quad yields six.
  for (int i : indices_)
    if (i >= 0 && static_cast<size_t>(i) < vertices_.size()) stream.push_back(vertices_[static_cast<size_t>(i)]);
}

}  // namespace engine
