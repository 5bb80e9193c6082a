/*
 * Gives a filter its own editable mesh: the first mesh() call copies the shared mesh and makes the
 * copy the shared one, and later calls return it until another mesh is assigned.
 */
#include "engine/render/mesh_filter.h"

#include "engine/data/declare.h"
#include "engine/render/mesh.h"

namespace engine {

void MeshFilter::Declare(Declaration<MeshFilter>& d) { d.Field("mesh", &MeshFilter::mesh_); }
ENGINE_REGISTER(MeshFilter)

Ref<Mesh> MeshFilter::mesh() {
  if (instance_ && mesh_ == instance_) return instance_;
  if (!mesh_) return nullptr;
  Mesh& src = *mesh_;
  Ref<Mesh> copy = Mesh::New();
  // Order matters: the format admits large vertex lists, the vertices set the length for other
  // arrays, and the sub-mesh count precedes the indices.
  copy->set_indexFormat(src.indexFormat());
  copy->set_vertices(src.vertices());
  copy->set_normals(src.normals());
  copy->set_tangents(src.tangents());
  copy->set_uv(src.uv());
  copy->set_uv2(src.uv2());
  copy->set_colors(src.colors());
  copy->set_subMeshCount(src.subMeshCount());
  for (int i = 0; i < src.subMeshCount(); ++i) copy->SetIndices(src.GetIndices(i), src.GetTopology(i), i, false);
  copy->set_bounds(src.bounds());
  copy->set_name(src.name() + " Instance");
  instance_ = copy;
  mesh_ = copy;
  return copy;
}

}  // namespace engine
