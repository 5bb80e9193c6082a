#pragma once
// Meshes as the draw calls see them. The arrays a script reads and writes are the CPU
// copy; `uploaded()` is what the device was given at the last upload.
#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/data/checked_asset.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/render/render_log.h"

namespace engine {

enum class IndexFormat { UInt16 = 0, UInt32 = 1 };
enum class MeshTopology { Triangles = 0, Quads = 2, Lines = 3, LineStrip = 4, Points = 5 };

template <class C>
class Declaration;

// As a data asset a mesh names its vertices, normals and the triangles of each sub-mesh:
//   {"type": "Mesh", "fields": {"vertices": [[0, 0, 0], ...], "normals": [...],
//                               "submeshes": [[0, 1, 2], ...]}}
// A list of the wrong length, an index out of range or more than kMaxAssetVertices
// vertices refuses the file.
class Mesh : public Object, public CheckedAsset {
  ENGINE_OBJECT(Mesh, Object)

 public:
  struct SubMesh {
    MeshTopology topology = MeshTopology::Triangles;
    std::vector<int> indices;
  };
  struct Data {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<Color> colors;
    std::vector<SubMesh> subMeshes{1};
    // Texture coordinates by channel with 2, 3 or 4 components (0: none); channels 0
    // and 1 are also `uv` and `uv2`.
    std::array<std::vector<Vector4>, 8> uvs;
    std::array<int, 8> uvDimensions{};
  };
  static constexpr int kUVChannels = 8;
  static constexpr size_t kMaxAssetVertices = 10'000'000;

  Mesh() = default;
  // The engine's `new Mesh()`: owned by the world until destroyed.
  static Ref<Mesh> New();

  // Getters of a mesh that is no longer readable log an error and return nothing;
  // setters log an error and change nothing. A per-vertex array must be empty or as
  // long as `vertices`.
  std::vector<Vector3> vertices() const;
  void set_vertices(const std::vector<Vector3>& v);
  std::vector<Vector3> normals() const;
  void set_normals(const std::vector<Vector3>& v);
  std::vector<Vector4> tangents() const;
  void set_tangents(const std::vector<Vector4>& v);
  std::vector<Vector2> uv() const;
  void set_uv(const std::vector<Vector2>& v);
  std::vector<Vector2> uv2() const;
  void set_uv2(const std::vector<Vector2>& v);
  std::vector<Color> colors() const;
  void set_colors(const std::vector<Color>& v);
  std::vector<Color32> colors32() const;
  void set_colors32(const std::vector<Color32>& v);

  // Channels 0 to 7 (ArgumentOutOfRangeException otherwise). Reading with fewer
  // components than were set drops the rest; with more fills them with 0.
  void SetUVs(int channel, const std::vector<Vector2>& uvs);
  void SetUVs(int channel, const std::vector<Vector3>& uvs);
  void SetUVs(int channel, const std::vector<Vector4>& uvs);
  void GetUVs(int channel, std::vector<Vector2>& out) const;
  void GetUVs(int channel, std::vector<Vector3>& out) const;
  void GetUVs(int channel, std::vector<Vector4>& out) const;
  // 0 for a channel without values.
  int GetUVDimension(int channel) const;

  // Every sub-mesh's triangles; setting makes one sub-mesh and recomputes the bounds.
  std::vector<int> triangles() const;
  void set_triangles(const std::vector<int>& t);
  void SetTriangles(const std::vector<int>& triangles, int submesh, bool calculateBounds = true);
  std::vector<int> GetTriangles(int submesh) const;
  void SetIndices(const std::vector<int>& indices, MeshTopology topology, int submesh,
                  bool calculateBounds = true);
  std::vector<int> GetIndices(int submesh) const;
  MeshTopology GetTopology(int submesh) const;
  int subMeshCount() const { return static_cast<int>((readable_ ? cpu_ : gpu_).subMeshes.size()); }
  void set_subMeshCount(int n);

  IndexFormat indexFormat() const { return indexFormat_; }
  void set_indexFormat(IndexFormat f);
  int vertexCount() const { return vertexCount_; }
  // All indices of all sub-meshes.
  int indexCount() const;

  Bounds bounds() const { return bounds_; }
  void set_bounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  void RecalculateNormals();
  void Clear(bool keepVertexLayout = true);
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }

  bool isReadable() const { return readable_; }
  // Sends the arrays to the device now; with markNoLongerReadable the CPU copy goes.
  void UploadMeshData(bool markNoLongerReadable);
  // What draws use: the device copy, brought up to date first when the arrays changed.
  const Data& uploaded();
  int uploadCount() const { return uploadCount_; }
  // The name as draws record it.
  const LogName& logName() const { return logName_.Follow(name()); }

  void CheckLoaded(LoadContext& ctx) override;
  static void Declare(Declaration<Mesh>& d);

 private:
  bool Readable(const char* what) const;
  bool FitsVertices(size_t n, const char* what) const;
  bool CheckIndices(const std::vector<int>& indices, MeshTopology topology, int submesh) const;
  void StoreUVs(int channel, std::vector<Vector4> values, int dimension);
  const std::vector<Vector4>* ReadUVs(int channel) const;
  template <class V>
  void SetChannel(int channel, const std::vector<V>& uvs);
  template <class V>
  void GetChannel(int channel, std::vector<V>& out) const;

  Data cpu_;
  Data gpu_;
  int vertexCount_ = 0;
  IndexFormat indexFormat_ = IndexFormat::UInt16;
  Bounds bounds_;
  bool readable_ = true;
  bool dirty_ = false;
  bool dynamic_ = false;
  int uploadCount_ = 0;
  mutable LogName logName_;
  // What a data asset's fields hold until CheckLoaded takes them.
  std::vector<Vector3> assetVertices_;
  std::vector<Vector3> assetNormals_;
  std::vector<std::vector<int>> assetSubmeshes_;
};

}  // namespace engine
