#pragma once
// Hands its object's MeshRenderer the mesh to draw.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

template <class C>
class Declaration;
class Mesh;

class MeshFilter : public Component {
  ENGINE_OBJECT(MeshFilter, Component)

 public:
  Ref<Mesh> sharedMesh() const { return mesh_; }
  void set_sharedMesh(const Ref<Mesh>& m) { mesh_ = m; }
  // The filter's own copy of its shared mesh, made on first access and kept while it
  // stays the shared mesh. Assigning sets the shared mesh, as the engine's does.
  Ref<Mesh> mesh();
  void set_mesh(const Ref<Mesh>& m) { mesh_ = m; }

  static void Declare(Declaration<MeshFilter>& d);

 private:
  Ref<Mesh> mesh_;
  Ref<Mesh> instance_;
};

}  // namespace engine
