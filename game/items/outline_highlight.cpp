/*
 * Outlines an object by adding a mask and a fill material to its renderers and storing smoothed
 * normals in a spare UV channel of its meshes. Awake collects the renderers, copies the materials
 * and prepares each mesh not yet registered; it must run before OnEnable, which appends the copies
 * that OnDisable takes out again. Setters only raise needsUpdate, and the next Update writes
 * colour, width and depth tests to the materials. Bake stores normals in advance, which
 * LoadSmoothNormals then uses instead of computing them.
 */
#include "game/items/outline_highlight.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/math_codecs.h"
#include "engine/data/resources.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/shader.h"

using namespace engine;

namespace game {

namespace {

// The value is unused: initialising it runs the registration. The property names listed must cover
// those UpdateMaterialProperties sets.
[[maybe_unused]] const bool kShaders = [] {
  Shader::Register({OutlineHighlight::kMaskShader, 1, {OutlineHighlight::kZTestProperty}});
  Shader::Register({OutlineHighlight::kFillShader,
                    1,
                    {OutlineHighlight::kColorProperty, OutlineHighlight::kWidthProperty,
                     OutlineHighlight::kZTestProperty}});
  return true;
}();

// By instance id: shared by every outline of the world, emptied with it.
std::unordered_set<int>& Registered() {
  // An id in here means the mesh already has its UV channel and combined submesh. Preparing a
  // shared mesh again would append yet another submesh.
  static std::unordered_set<int> meshes;
  return meshes;
}
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { Registered().clear(); }), true);

// Exact position equality as the runtime's Equals has it: -0 equals 0 and NaN equals NaN.
struct PositionKey {
  uint32_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};
uint32_t Bits(float f) {
  if (f == 0.0f) return 0;
  if (std::isnan(f)) return 0x7fc00000u;
  return std::bit_cast<uint32_t>(f);
}
// Float bits of round numbers end in long runs of zeros: the low bits must be mixed in
// from all of them (the splitmix64 finaliser).
uint64_t Mix(uint64_t h) {
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}
struct PositionHash {
  size_t operator()(const PositionKey& k) const {
    // z is mixed before it is combined. A plain xor would give (x, 1, 2) and (x, 2, 1) the same
    // low word, 3, and so the same hash.
    return static_cast<size_t>(Mix(((static_cast<uint64_t>(k.x) << 32) | k.y) ^ Mix(k.z)));
  }
};

// The renderers and mesh filters of the object and its active children.
template <class T>
std::vector<Ref<T>> Below(const Component& c) {
  return c.GetComponentsInChildren<T>();
}

}  // namespace

void BakedNormals::Declare(Declaration<BakedNormals>& d) { d.Field("data", &BakedNormals::data); }

void OutlineHighlight::Declare(Declaration<OutlineHighlight>& d) {
  using O = OutlineHighlight;
  d.Field("visibility", &O::visibility_)
      .Field("color", &O::color_)
      .Field("width", &O::width_)
      .Field("precompute", &O::precompute)
      .Field("bakedMeshes", &O::bakedMeshes)
      .Field("bakedNormals", &O::bakedNormals)
      .ReadOnly("needsUpdate", &O::needsUpdate)
      .Method("UpdateMaterialProperties", &O::UpdateMaterialProperties)
      .Method("Bake", &O::Bake);
}

ENGINE_REGISTER(OutlineHighlight)

void OutlineHighlight::set_visibility(HighlightVisibility v) {
  visibility_ = v;
  needsUpdate = true;
}

void OutlineHighlight::set_color(const Color& c) {
  color_ = c;
  needsUpdate = true;
}

void OutlineHighlight::set_width(float w) {
  width_ = w;
  needsUpdate = true;
}

bool OutlineHighlight::IsRegistered(const Mesh& mesh) { return Registered().count(mesh.GetInstanceID()) != 0; }

void OutlineHighlight::Awake() {
  renderers = Below<Renderer>(*this);
  Ref<Material> mask = Resources::Load<Material>(kMaskMaterialPath);
  Ref<Material> fill = Resources::Load<Material>(kFillMaterialPath);
  // One missing material counts as both missing: the two copies stay unset, and OnEnable,
  // OnDisable and UpdateMaterialProperties return early.
  if (!mask || !fill) {
    Debug::LogError(std::string("The outline materials '") + kMaskMaterialPath + "' and '" + kFillMaterialPath +
                        "' are missing; no outline is drawn",
                    this);
  } else {
    // Each outline has its own copies, so its colour and width do not affect other outlines.
    maskMaterial = Material::New(mask);
    maskMaterial->set_name(kMaskInstanceName);
    fillMaterial = Material::New(fill);
    fillMaterial->set_name(kFillInstanceName);
  }
  LoadSmoothNormals();
  // Declared fields are filled without the setters, so the first Update has to be requested here.
  needsUpdate = true;
}

void OutlineHighlight::LoadSmoothNormals() {
  for (auto& filter : Below<MeshFilter>(*this)) {
    Ref<Mesh> m = filter->sharedMesh();
    // The insert fails for an id already present, which skips meshes prepared by this or another
    // outline. A null mesh is never registered.
    if (!m || !Registered().insert(m->GetInstanceID()).second) continue;
    auto baked = std::find(bakedMeshes.begin(), bakedMeshes.end(), m);
    const auto index = static_cast<size_t>(baked - bakedMeshes.begin());
    // The two lists are paired by index. A mesh without a matching entry in bakedNormals has its
    // normals computed instead.
    if (baked != bakedMeshes.end() && index < bakedNormals.size())
      m->SetUVs(kSmoothedChannel, bakedNormals[index].data);
    else
      m->SetUVs(kSmoothedChannel, SmoothNormals(*m));
    if (Ref<Renderer> r = filter->GetComponent<Renderer>()) CombineSubmeshes(*m, r->sharedMaterials());
  }
  for (auto& skinned : Below<SkinnedMeshRenderer>(*this)) {
    Ref<Mesh> m = skinned->sharedMesh();
    if (!m || !Registered().insert(m->GetInstanceID()).second) continue;
    // Skinned meshes get a zero vector per vertex instead of averaged normals.
    m->SetUVs(kSmoothedChannel, std::vector<Vector3>(static_cast<size_t>(m->vertexCount()), Vector3::zero()));
    CombineSubmeshes(*m, skinned->sharedMaterials());
  }
}

std::vector<Vector3> OutlineHighlight::SmoothNormals(const Mesh& mesh) {
  const std::vector<Vector3> vertices = mesh.vertices();
  std::vector<Vector3> result = mesh.normals();
  // Without a normal per vertex there is nothing to smooth.
  if (result.size() != vertices.size()) return result;
  const size_t n = vertices.size();
  const PositionHash hash;
  auto keyOf = [&](size_t i) {
    const Vector3& p = vertices[i];
    return PositionKey{Bits(p.x), Bits(p.y), Bits(p.z)};
  };
  // The vertices go by the top bits of their hash into partitions whose tables stay in
  // cache; one table over a large mesh misses on nearly every lookup. In index order
  // within a partition, so each group sums in vertex order.
  constexpr size_t kPartitionSize = 4096;
  // For 10000 vertices the division gives 3, which needs 2 bits: four partitions of about 2500
  // vertices each. Only an empty mesh gives 0 bits.
  const int bits = static_cast<int>(std::bit_width((n + kPartitionSize - 1) / kPartitionSize));
  // The case of 0 bits is separate because shifting a 64-bit value by 64 is undefined.
  auto partitionOf = [bits](size_t h) { return bits == 0 ? size_t{0} : static_cast<size_t>(uint64_t{h} >> (64 - bits)); };
  std::vector<size_t> starts((size_t{1} << bits) + 1, 0);
  // Each count is stored one place late, so the running sum turns it into start offsets: counts 3,
  // 1, 2 become 0, 3, 4, 6. The last entry is the total.
  for (size_t i = 0; i < n; ++i) ++starts[partitionOf(hash(keyOf(i))) + 1];
  for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
  struct Entry {
    PositionKey key;
    uint32_t index;
    Vector3 normal;
  };
  std::vector<Entry> entries(n);
  {
    // A copy advances as the entries are placed; starts itself is still needed below.
    std::vector<size_t> next(starts.begin(), starts.end() - 1);
    for (size_t i = 0; i < n; ++i) {
      const PositionKey key = keyOf(i);
      entries[next[partitionOf(hash(key))]++] = Entry{key, static_cast<uint32_t>(i), result[i]};
    }
  }
  std::vector<uint32_t> slots;  // group + 1; 0 is empty
  std::vector<PositionKey> keys;
  std::vector<Vector3> sums;
  std::vector<uint32_t> sizes, groupOf;
  // Equal positions have equal hashes and fall into the same partition, so no group spans two and
  // each can be finished alone.
  for (size_t b = 0; b + 1 < starts.size(); ++b) {
    const size_t first = starts[b], count = starts[b + 1] - first;
    if (count == 0) continue;
    // A power of two at least twice the count: 100 entries get 256 slots, 5 get 16. The table is
    // never more than half full, so probing always meets an empty slot.
    const size_t mask = std::bit_ceil(std::max<size_t>(16, 2 * count)) - 1;
    slots.assign(mask + 1, 0);
    keys.clear();
    sums.clear();
    sizes.clear();
    groupOf.resize(count);
    for (size_t k = 0; k < count; ++k) {
      const Entry& e = entries[first + k];
      // The slot comes from the low bits because entries of one partition share their top bits and
      // would otherwise crowd together.
      size_t at = hash(e.key) & mask;
      while (slots[at] != 0 && !(keys[slots[at] - 1] == e.key)) at = (at + 1) & mask;
      if (slots[at] == 0) {
        keys.push_back(e.key);
        sums.push_back(Vector3::zero());
        sizes.push_back(0);
        slots[at] = static_cast<uint32_t>(keys.size());
      }
      const uint32_t g = slots[at] - 1;
      groupOf[k] = g;
      sums[g] += e.normal;
      ++sizes[g];
    }
    // Only the direction matters: (1, 0, 0) and (0, 1, 0) give about (0.71, 0.71, 0).
    for (auto& sum : sums) sum = sum.normalized();
    for (size_t k = 0; k < count; ++k)
      if (sizes[groupOf[k]] > 1) result[entries[first + k].index] = sums[groupOf[k]];
  }
  return result;
}

void OutlineHighlight::CombineSubmeshes(Mesh& mesh, const std::vector<Ref<Material>>& materials) {
  const int count = mesh.subMeshCount();
  // A single submesh already covers the whole mesh, and a mesh with more submeshes than materials
  // is left as it is.
  if (count == 1 || static_cast<size_t>(count) > materials.size()) return;
  // The added submesh repeats the triangles of the whole mesh. With two submeshes and two
  // materials it gets index 2, the place where OnEnable puts the mask.
  const std::vector<int> all = mesh.triangles();
  mesh.set_subMeshCount(count + 1);
  mesh.SetTriangles(all, count);
}

void OutlineHighlight::OnEnable() {
  if (!maskMaterial || !fillMaterial) return;
  for (auto& r : renderers) {
    if (!r) continue;
    std::vector<Ref<Material>> list = r->sharedMaterials();
    list.push_back(maskMaterial);
    list.push_back(fillMaterial);
    r->set_materials(list);
  }
}

void OutlineHighlight::OnDisable() {
  if (!maskMaterial || !fillMaterial) return;
  for (auto& r : renderers) {
    if (!r) continue;
    std::vector<Ref<Material>> list = r->sharedMaterials();
    // Removes one entry of each copy and keeps the order of the rest. A copy that is no longer in
    // the list is passed over.
    for (const Ref<Material>& m : {maskMaterial, fillMaterial})
      if (auto it = std::find(list.begin(), list.end(), m); it != list.end()) list.erase(it);
    r->set_materials(list);
  }
}

void OutlineHighlight::Update() {
  // Several setter calls within a frame cost one material update.
  if (!needsUpdate) return;
  needsUpdate = false;
  UpdateMaterialProperties();
}

void OutlineHighlight::OnDestroy() {
  // Only the copies made in Awake are destroyed, not the loaded materials they came from.
  Object::Destroy(maskMaterial);
  Object::Destroy(fillMaterial);
}

void OutlineHighlight::UpdateMaterialProperties() {
  if (!maskMaterial || !fillMaterial) return;
  fillMaterial->SetColor(kColorProperty, color_);
  int mask = 0, fill = 0;
  float width = width_;
  // The pair decides where each material passes the depth test. For Hidden, the fill passes only
  // where something nearer covers it.
  switch (visibility_) {
    case HighlightVisibility::All: mask = kAlways, fill = kAlways; break;
    case HighlightVisibility::Visible: mask = kAlways, fill = kLessEqual; break;
    case HighlightVisibility::Hidden: mask = kAlways, fill = kGreater; break;
    case HighlightVisibility::AllAndSilhouette: mask = kLessEqual, fill = kAlways; break;
    // The zero goes into the local width, so width_ survives and returns when another visibility
    // is chosen.
    case HighlightVisibility::SilhouetteOnly: mask = kLessEqual, fill = kGreater, width = 0.0f; break;
    // An unknown value keeps the previous depth tests and width, though the colour has already
    // been written.
    default: return;
  }
  maskMaterial->SetFloat(kZTestProperty, static_cast<float>(mask));
  fillMaterial->SetFloat(kZTestProperty, static_cast<float>(fill));
  fillMaterial->SetFloat(kWidthProperty, width);
}

void OutlineHighlight::Bake() {
  needsUpdate = true;
  // Stored normals are dropped when precomputing is off or when the lists no longer pair up.
  if ((!precompute && !bakedMeshes.empty()) || bakedMeshes.size() != bakedNormals.size()) {
    bakedMeshes.clear();
    bakedNormals.clear();
  }
  // An existing bake is kept even if the meshes have changed. To renew it, call Bake once with
  // precompute off and again with it on.
  if (!precompute || !bakedMeshes.empty()) return;
  // A separate set from Registered: baking must not mark a mesh as prepared, or LoadSmoothNormals
  // would skip it.
  std::unordered_set<int> seen;
  for (auto& filter : Below<MeshFilter>(*this)) {
    Ref<Mesh> m = filter->sharedMesh();
    if (!m || !seen.insert(m->GetInstanceID()).second) continue;
    bakedMeshes.push_back(m);
    bakedNormals.push_back(BakedNormals{SmoothNormals(*m)});
  }
}

}  // namespace game
