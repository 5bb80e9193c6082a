/*
 * Stores a mesh collider's mesh as a plain Object reference, casts it back on reading, and
 * rebuilds the collision geometry on each assignment.
 */
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace engine {

Ref<Mesh> MeshCollider::sharedMesh() const {
  return sharedMesh_ ? Ref<Mesh>(static_cast<Mesh*>(sharedMesh_.get())) : Ref<Mesh>();
}

void MeshCollider::set_sharedMesh(const Ref<Mesh>& mesh) {
  sharedMesh_ = mesh ? Ref<Object>(mesh.get()) : Ref<Object>();
  // SetMesh receives the geometry as it is now.
  if (mesh) SetMesh(mesh->vertices(), mesh->triangles());
  else SetMesh({}, {});
}

}  // namespace engine
