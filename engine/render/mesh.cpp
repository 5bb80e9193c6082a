/*
 * Holds a mesh's vertex arrays, texture coordinates and sub-mesh index lists, checks changes to
 * them and hands drawing a separate copy. The array setters write to cpu_: they ask Readable
 * first, then check lengths or indices, then store and set dirty_. When uploaded() finds that flag
 * it copies cpu_ over gpu_ through UploadMeshData, which can also drop cpu_; counts, topology and
 * UV dimensions are then read from gpu_. Vertices have to be set before the other arrays and the
 * indices, since both are checked against vertexCount_. A mesh loaded as a data asset comes in
 * through CheckLoaded instead.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/math_codecs.h"

namespace engine {

ENGINE_REGISTER(Mesh)

namespace {

// Channels are stored as Vector4 whatever they were set with, so missing components become 0: (1,
// 2) is kept as (1, 2, 0, 0) and reads back as (1, 2, 0) through the Vector3 overload.
Vector4 Wide(const Vector2& e) { return Vector4(e.x, e.y, 0.0f, 0.0f); }
Vector4 Wide(const Vector3& e) { return Vector4(e.x, e.y, e.z, 0.0f); }
Vector4 Wide(const Vector4& e) { return e; }
template <class V>
std::vector<Vector4> Widen(const std::vector<V>& v) {
  std::vector<Vector4> out;
  out.reserve(v.size());
  for (auto& e : v) out.push_back(Wide(e));
  return out;
}
template <class V>
V Narrow(const Vector4& e) {
  // The else branches matter: if constexpr discards the branches for other types, whose return
  // values would not convert to V.
  if constexpr (std::is_same_v<V, Vector2>) return Vector2(e.x, e.y);
  else if constexpr (std::is_same_v<V, Vector3>) return Vector3(e.x, e.y, e.z);
  else return e;
}
// Widening loses the original component count, so SetChannel passes this number on for StoreUVs to
// record.
template <class V>
constexpr int UVDimension() {
  return std::is_same_v<V, Vector2> ? 2 : std::is_same_v<V, Vector3> ? 3 : 4;
}

// Has to run before a channel is cast to size_t, where -1 would turn into a huge array index.
void CheckChannel(int channel) {
  if (channel < 0 || channel >= Mesh::kUVChannels)
    throw ArgumentOutOfRangeException("channel " + std::to_string(channel) + " is not a texture-coordinate channel (0 to 7)");
}

// With 65535 vertices the highest index is 65534, which still fits in 16 bits.
constexpr size_t kMaxUInt16Vertices = 65535;

int IndicesPerPrimitive(MeshTopology t) {
  switch (t) {
    case MeshTopology::Triangles: return 3;
    case MeshTopology::Quads: return 4;
    case MeshTopology::Lines: return 2;
    // A strip has no fixed group size, so 1 lets CheckIndices accept a list of any length.
    case MeshTopology::LineStrip:
    case MeshTopology::Points: return 1;
  }
  // Reached for a value outside the enum; CheckIndices divides by the result, so it must not be 0.
  return 1;
}

}  // namespace

Ref<Mesh> Mesh::New() { return Ref<Mesh>(World::Current().CreateAsset<Mesh>()); }

bool Mesh::Readable(const char* what) const {
  if (readable_) return true;
  Debug::LogError(std::string("Not allowed to access ") + what + " on mesh '" + name() +
                      "' (isReadable is false; UploadMeshData dropped the CPU copy).",
                  this);
  return false;
}

bool Mesh::FitsVertices(size_t n, const char* what) const {
  // An empty array is accepted for any vertex count, which is how a caller removes normals, colors
  // or a UV channel.
  if (n == 0 || n == static_cast<size_t>(vertexCount_)) return true;
  Debug::LogError(std::string("Mesh.") + what + " is out of bounds: " + std::to_string(n) +
                      " values for " + std::to_string(vertexCount_) + " vertices on mesh '" + name() + "'.",
                  this);
  return false;
}

std::vector<Vector3> Mesh::vertices() const { return Readable("vertices") ? cpu_.vertices : std::vector<Vector3>{}; }

void Mesh::set_vertices(const std::vector<Vector3>& v) {
  if (!Readable("vertices")) return;
  // The format is not widened automatically: a caller with more than 65535 vertices has to select
  // UInt32 first.
  if (indexFormat_ == IndexFormat::UInt16 && v.size() > kMaxUInt16Vertices) {
    Debug::LogError("Mesh.vertices is too large: " + std::to_string(v.size()) +
                        " vertices need the 32-bit index format on mesh '" + name() + "'.",
                    this);
    return;
  }
  // Every stored index must stay below the vertex count, as RecalculateNormals indexes without
  // checking. If a triangle uses vertex 7, a list of 7 vertices is refused and one of 8 passes.
  // The check comes before any write, so a refusal leaves the mesh as it was.
  for (auto& s : cpu_.subMeshes)
    for (int i : s.indices)
      if (static_cast<size_t>(i) >= v.size()) {
        Debug::LogError("Mesh.vertices is too small: the triangles use vertex " + std::to_string(i) + " and only " +
                            std::to_string(v.size()) + " are given on mesh '" + name() + "'.",
                        this);
        return;
      }
  // Compared before the assignment below makes both sizes equal. With an unchanged count the other
  // arrays stay, so moving vertices keeps normals and UVs. The bounds are not touched here in
  // either case.
  const bool resized = v.size() != cpu_.vertices.size();
  cpu_.vertices = v;
  vertexCount_ = static_cast<int>(v.size());
  // Other per-vertex arrays no longer match a new count.
  if (resized) {
    cpu_.normals.clear();
    cpu_.tangents.clear();
    cpu_.uv.clear();
    cpu_.uv2.clear();
    cpu_.colors.clear();
    for (auto& c : cpu_.uvs) c.clear();
    cpu_.uvDimensions.fill(0);
  }
  dirty_ = true;
}

// Generates a getter that returns a copy and a setter that replaces the whole array, for arrays
// that need no conversion. The stringized name ends up in the log message.
#define ENGINE_MESH_ARRAY(Type, name)                                  \
  std::vector<Type> Mesh::name() const {                               \
    return Readable(#name) ? cpu_.name : std::vector<Type>{};          \
  }                                                                    \
  void Mesh::set_##name(const std::vector<Type>& v) {                  \
    if (!Readable(#name) || !FitsVertices(v.size(), #name)) return;    \
    cpu_.name = v;                                                     \
    dirty_ = true;                                                     \
  }
ENGINE_MESH_ARRAY(Vector3, normals)
ENGINE_MESH_ARRAY(Vector4, tangents)
ENGINE_MESH_ARRAY(Color, colors)
#undef ENGINE_MESH_ARRAY

std::vector<Vector2> Mesh::uv() const {
  std::vector<Vector2> out;
  // Reads the Vector4 store of channel 0, not cpu_.uv, which StoreUVs only fills as a
  // two-component mirror.
  GetUVs(0, out);
  return out;
}
void Mesh::set_uv(const std::vector<Vector2>& v) { SetChannel(0, v); }
std::vector<Vector2> Mesh::uv2() const {
  std::vector<Vector2> out;
  GetUVs(1, out);
  return out;
}
void Mesh::set_uv2(const std::vector<Vector2>& v) {
  // Same steps as SetChannel(1, v), but errors are logged under the name uv2.
  if (!Readable("uv2") || !FitsVertices(v.size(), "uv2")) return;
  StoreUVs(1, Widen(v), 2);
}

// The one place that writes UV channels, so the Vector4 store, its dimension and the uv/uv2
// mirrors change together. Callers have already checked the channel, readability and length.
void Mesh::StoreUVs(int channel, std::vector<Vector4> values, int dimension) {
  const auto c = static_cast<size_t>(channel);
  if (channel < 2) {
    auto& legacy = channel == 0 ? cpu_.uv : cpu_.uv2;
    legacy.clear();
    legacy.reserve(values.size());
    for (auto& v : values) legacy.emplace_back(v.x, v.y);
  }
  // Must come before the move below, after which values.empty() no longer tells whether anything
  // was given.
  cpu_.uvDimensions[c] = values.empty() ? 0 : dimension;
  cpu_.uvs[c] = std::move(values);
  dirty_ = true;
}

// Null means the mesh is not readable; a channel without values gives a pointer to an empty
// vector. A bad channel throws even on an unreadable mesh, because it is checked first.
const std::vector<Vector4>* Mesh::ReadUVs(int channel) const {
  CheckChannel(channel);
  if (!Readable("uv")) return nullptr;
  return &cpu_.uvs[static_cast<size_t>(channel)];
}

template <class V>
void Mesh::SetChannel(int channel, const std::vector<V>& uvs) {
  CheckChannel(channel);
  if (Readable("uv") && FitsVertices(uvs.size(), "uv")) StoreUVs(channel, Widen(uvs), UVDimension<V>());
}

template <class V>
void Mesh::GetChannel(int channel, std::vector<V>& out) const {
  // Cleared before the read, so the caller's old contents are gone even when the channel throws or
  // the mesh is unreadable.
  out.clear();
  if (auto* v = ReadUVs(channel))
    for (auto& e : *v) out.push_back(Narrow<V>(e));
}

void Mesh::SetUVs(int channel, const std::vector<Vector2>& uvs) { SetChannel(channel, uvs); }
void Mesh::SetUVs(int channel, const std::vector<Vector3>& uvs) { SetChannel(channel, uvs); }
void Mesh::SetUVs(int channel, const std::vector<Vector4>& uvs) { SetChannel(channel, uvs); }
void Mesh::GetUVs(int channel, std::vector<Vector2>& out) const { GetChannel(channel, out); }
void Mesh::GetUVs(int channel, std::vector<Vector3>& out) const { GetChannel(channel, out); }
void Mesh::GetUVs(int channel, std::vector<Vector4>& out) const { GetChannel(channel, out); }

int Mesh::GetUVDimension(int channel) const {
  CheckChannel(channel);
  // Works without the CPU copy and logs nothing, unlike reading the values themselves.
  return (readable_ ? cpu_ : gpu_).uvDimensions[static_cast<size_t>(channel)];
}

std::vector<Color32> Mesh::colors32() const {
  std::vector<Color32> out;
  if (!Readable("colors32")) return out;
  // There is no separate Color32 array: values are converted from cpu_.colors on each call, and
  // set_colors32 converts the other way.
  for (auto& c : cpu_.colors) out.emplace_back(c);
  return out;
}

void Mesh::set_colors32(const std::vector<Color32>& v) {
  if (!Readable("colors32") || !FitsVertices(v.size(), "colors32")) return;
  cpu_.colors.clear();
  for (auto& c : v) cpu_.colors.emplace_back(c);
  dirty_ = true;
}

// Checks everything before a caller stores the list. With no vertices each index is out of range,
// so only an empty list passes.
bool Mesh::CheckIndices(const std::vector<int>& indices, MeshTopology topology, int submesh) const {
  if (submesh < 0 || submesh >= subMeshCount()) {
    Debug::LogError("Failed setting indices: sub-mesh " + std::to_string(submesh) + " is out of range (" +
                        std::to_string(subMeshCount()) + " on mesh '" + name() + "').",
                    this);
    return false;
  }
  const int per = IndicesPerPrimitive(topology);
  // Seven indices as Triangles leave 7 % 3 = 1 and are refused; the same seven as LineStrip pass.
  if (indices.size() % static_cast<size_t>(per) != 0) {
    Debug::LogError("Failed setting indices: " + std::to_string(indices.size()) + " indices is not a multiple of " +
                        std::to_string(per) + " on mesh '" + name() + "'.",
                    this);
    return false;
  }
  for (int i : indices)
    if (i < 0 || i >= vertexCount_) {
      Debug::LogError("Failed setting indices: index " + std::to_string(i) + " is outside the " +
                          std::to_string(vertexCount_) + " vertices of mesh '" + name() + "'.",
                      this);
      return false;
    }
  return true;
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> out;
  if (!Readable("triangles")) return out;
  // Joins the lists in sub-mesh order and skips other topologies, so the result does not show
  // where one sub-mesh ends.
  for (auto& s : cpu_.subMeshes)
    if (s.topology == MeshTopology::Triangles) out.insert(out.end(), s.indices.begin(), s.indices.end());
  return out;
}

void Mesh::set_triangles(const std::vector<int>& t) {
  if (!Readable("triangles")) return;
  const size_t old = cpu_.subMeshes.size();
  cpu_.subMeshes.resize(1);
  if (!CheckIndices(t, MeshTopology::Triangles, 0)) {
    cpu_.subMeshes.resize(old);
    return;
  }
  cpu_.subMeshes[0] = SubMesh{MeshTopology::Triangles, t};
  RecalculateBounds();
  dirty_ = true;
}

void Mesh::SetTriangles(const std::vector<int>& triangles, int submesh, bool calculateBounds) {
  SetIndices(triangles, MeshTopology::Triangles, submesh, calculateBounds);
}

void Mesh::SetIndices(const std::vector<int>& indices, MeshTopology topology, int submesh, bool calculateBounds) {
  if (!Readable("indices") || !CheckIndices(indices, topology, submesh)) return;
  // Replaces the topology along with the indices, so sub-meshes of one mesh can differ. The
  // sub-mesh must already exist; raise subMeshCount first to add one.
  cpu_.subMeshes[static_cast<size_t>(submesh)] = SubMesh{topology, indices};
  if (calculateBounds) RecalculateBounds();
  dirty_ = true;
}

std::vector<int> Mesh::GetIndices(int submesh) const {
  // An unreadable mesh returns an empty list before the range check, so there a bad sub-mesh
  // number does not throw.
  if (!Readable("indices")) return {};
  if (submesh < 0 || submesh >= subMeshCount())
    throw IndexOutOfRangeException("Sub-mesh index " + std::to_string(submesh) + " is out of range.");
  return cpu_.subMeshes[static_cast<size_t>(submesh)].indices;
}

std::vector<int> Mesh::GetTriangles(int submesh) const {
  if (!Readable("triangles")) return {};
  if (submesh < 0 || submesh >= subMeshCount())
    throw IndexOutOfRangeException("Sub-mesh index " + std::to_string(submesh) + " is out of range.");
  auto& s = cpu_.subMeshes[static_cast<size_t>(submesh)];
  // Quads, lines and points are not converted to triangles; such a sub-mesh gives an empty list.
  return s.topology == MeshTopology::Triangles ? s.indices : std::vector<int>{};
}

MeshTopology Mesh::GetTopology(int submesh) const {
  if (submesh < 0 || submesh >= subMeshCount())
    throw IndexOutOfRangeException("Sub-mesh index " + std::to_string(submesh) + " is out of range.");
  return (readable_ ? cpu_ : gpu_).subMeshes[static_cast<size_t>(submesh)].topology;
}

void Mesh::set_subMeshCount(int n) {
  if (n < 1) {
    Debug::LogError("Mesh.subMeshCount must be at least 1, got " + std::to_string(n) + ".", this);
    return;
  }
  if (!Readable("subMeshCount")) return;
  // Growing adds empty Triangles sub-meshes, and shrinking drops the last ones with their indices.
  cpu_.subMeshes.resize(static_cast<size_t>(n));
  dirty_ = true;
}

void Mesh::set_indexFormat(IndexFormat f) {
  // Checking the vertex count is enough, because stored indices are always below it.
  if (f == IndexFormat::UInt16 && static_cast<size_t>(vertexCount_) > kMaxUInt16Vertices) {
    Debug::LogError("Mesh '" + name() + "' has " + std::to_string(vertexCount_) +
                        " vertices and cannot use 16-bit indices.",
                    this);
    return;
  }
  indexFormat_ = f;
  dirty_ = true;
}

int Mesh::indexCount() const {
  size_t n = 0;
  for (auto& s : (readable_ ? cpu_ : gpu_).subMeshes) n += s.indices.size();
  return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
  if (!Readable("bounds")) return;
  // Without vertices there is no first element to start from, so the bounds go back to their
  // default.
  if (cpu_.vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starts from a real vertex, not from zero: for x values from 5 to 8, a zero start would stretch
  // the box down to 0. All vertices count, whether or not an index uses them.
  Vector3 lo = cpu_.vertices[0], hi = cpu_.vertices[0];
  for (auto& v : cpu_.vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

// Adds each triangle's cross product to its three corners, then normalizes the sums, so triangles
// that share a vertex blend into a smooth normal. Other topologies add nothing.
void Mesh::RecalculateNormals() {
  if (!Readable("normals")) return;
  std::vector<Vector3> n(cpu_.vertices.size(), Vector3::zero());
  for (auto& s : cpu_.subMeshes) {
    if (s.topology != MeshTopology::Triangles) continue;
    // Written as i + 2 < size because size() - 2 would wrap around for an empty list.
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
      const auto a = static_cast<size_t>(s.indices[i]), b = static_cast<size_t>(s.indices[i + 1]),
                 c = static_cast<size_t>(s.indices[i + 2]);
      // Area-weighted, clockwise front faces as the engine winds them.
      const Vector3 face = Vector3::Cross(cpu_.vertices[b] - cpu_.vertices[a], cpu_.vertices[c] - cpu_.vertices[a]);
      // The cross product is twice the triangle's area in length, so larger triangles weigh more.
      // Corners (0,0,0), (0,1,0), (1,0,0) give (0,0,-1).
      n[a] += face;
      n[b] += face;
      n[c] += face;
    }
  }
  for (auto& v : n) v = v.normalized();
  cpu_.normals = std::move(n);
  dirty_ = true;
}

void Mesh::Clear(bool keepVertexLayout) {
  (void)keepVertexLayout;
  if (!readable_) {
    // Clearing gives a readable, empty mesh again.
    readable_ = true;
  }
  // A default Data has one empty sub-mesh, which keeps the count at 1 or more. The index format
  // and name stay, and the old device copy remains until the next upload.
  cpu_ = Data{};
  vertexCount_ = 0;
  bounds_ = Bounds();
  dirty_ = true;
}

void Mesh::UploadMeshData(bool markNoLongerReadable) {
  // Once the CPU copy is dropped cpu_ is empty, and copying it again would wipe the only data left
  // in gpu_.
  if (!readable_) return;
  gpu_ = cpu_;
  dirty_ = false;
  ++uploadCount_;
  if (markNoLongerReadable) {
    readable_ = false;
    Data empty;
    // A default Data starts with one sub-mesh, so it is removed to leave nothing behind.
    empty.subMeshes.clear();
    cpu_ = std::move(empty);
  }
}

// The fields fill the asset members and not cpu_, so loaded lists reach the mesh only through
// CheckLoaded.
void Mesh::Declare(Declaration<Mesh>& d) {
  d.Field("vertices", &Mesh::assetVertices_)
      .Field("normals", &Mesh::assetNormals_)
      .Field("submeshes", &Mesh::assetSubmeshes_);
}

void Mesh::CheckLoaded(LoadContext& ctx) {
  // Taken now because the vertices are moved out below, and the count is still needed after that.
  const size_t n = assetVertices_.size();
  if (n > kMaxAssetVertices) {
    LoadContext::Scope s(ctx, "vertices");
    ctx.Fail(std::to_string(n) + " vertices; a mesh holds at most " + std::to_string(kMaxAssetVertices));
  }
  if (!assetNormals_.empty() && assetNormals_.size() != n) {
    LoadContext::Scope s(ctx, "normals");
    ctx.Fail(std::to_string(assetNormals_.size()) + " normals for " + std::to_string(n) + " vertices");
  }
  for (size_t sub = 0; sub < assetSubmeshes_.size(); ++sub) {
    LoadContext::Scope s(ctx, "submeshes");
    // The nested scopes build the location of a failure: a bad fifth index in the second sub-mesh
    // is reported under submeshes, [1], [4].
    LoadContext::Scope at(ctx, "[" + std::to_string(sub) + "]");
    const auto& tris = assetSubmeshes_[sub];
    if (tris.size() % 3 != 0) ctx.Fail(std::to_string(tris.size()) + " indices is not a whole number of triangles");
    for (size_t i = 0; i < tris.size(); ++i)
      if (tris[i] < 0 || static_cast<size_t>(tris[i]) >= n) {
        LoadContext::Scope e(ctx, "[" + std::to_string(i) + "]");
        ctx.Fail("index " + std::to_string(tris[i]) + " is outside the " + std::to_string(n) + " vertices");
      }
  }
  Data data;
  data.vertices = std::move(assetVertices_);
  data.normals = std::move(assetNormals_);
  // A file without sub-meshes still gets one empty one, matching a new mesh.
  data.subMeshes.resize(std::max<size_t>(1, assetSubmeshes_.size()));
  for (size_t sub = 0; sub < assetSubmeshes_.size(); ++sub)
    data.subMeshes[sub] = SubMesh{MeshTopology::Triangles, std::move(assetSubmeshes_[sub])};
  cpu_ = std::move(data);
  assetVertices_.clear();
  assetNormals_.clear();
  assetSubmeshes_.clear();
  vertexCount_ = static_cast<int>(n);
  // The format follows from the size: 65535 vertices use UInt16 and 65536 use UInt32.
  indexFormat_ = n > kMaxUInt16Vertices ? IndexFormat::UInt32 : IndexFormat::UInt16;
  // Reads cpu_.vertices, so it has to follow the move into cpu_.
  RecalculateBounds();
  dirty_ = true;
}

// Any number of edits between two draws costs one copy. The reference points at gpu_ itself, so
// the next upload changes what it shows.
const Mesh::Data& Mesh::uploaded() {
  if (dirty_ && readable_) UploadMeshData(false);
  return gpu_;
}

}  // namespace engine
