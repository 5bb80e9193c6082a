/*
 * Turns the static colliders of the current world into a tiled Detour navigation mesh, cuts
 * carving obstacles out of it and moves agents over it. Build collects triangles, takes or makes a
 * bake of layers per tile, fills a fresh mesh from it and places the agents. After that MoveAgents
 * updates obstacles, rebuilds dirty tiles, resolves pending paths, moves the agents, pushes
 * overlapping ones apart and writes their transforms, in that order. Bakes sit in one store shared
 * by the NavWorlds, while mesh, query, filters and agents belong to a single one.
 */
#include "engine/nav/nav_world.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/navigation_settings.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine::nav_detail {

namespace {

// Registers the service factory during static initialisation; the value only gives the lambda a
// moment to run.
[[maybe_unused]] const bool kRegistered = [] {
  World::AddServiceFactory([](World& w) { return std::make_unique<NavWorld>(w); });
  return true;
}();

constexpr int kSceneLoadTag = 0x4e4156;  // identifies our sceneLoaded listener

// Detour takes a point as three consecutive floats, so x, y and z must lie next to each other in
// Vector3.
inline const float* F(const Vector3& v) { return &v.x; }
inline Vector3 V(const float* f) { return Vector3(f[0], f[1], f[2]); }
inline Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }

// Adds triangles, turned so that each faces away from `inside` (the shapes are convex).
class ConvexAdder {
 public:
  ConvexAdder(Geometry& g, unsigned char area, const Vector3& inside) : g_(g), area_(area), inside_(inside) {}
  // Returns the new vertex's index: with 6 floats stored, the insert makes 9 and the index is 9 /
  // 3 - 1 = 2.
  int Vertex(const Vector3& p) {
    g_.verts.insert(g_.verts.end(), {p.x, p.y, p.z});
    return static_cast<int>(g_.verts.size() / 3) - 1;
  }
  void Triangle(int a, int b, int c) {
    Vector3 va = V(&g_.verts[static_cast<size_t>(a) * 3]), vb = V(&g_.verts[static_cast<size_t>(b) * 3]),
            vc = V(&g_.verts[static_cast<size_t>(c) * 3]);
    Vector3 n = Vector3::Cross(vb - va, vc - va);
    // Equal or collinear corners give no normal to orient by, so the triangle is dropped, together
    // with its area entry.
    if (n.sqrMagnitude() == 0.0f) return;
    // The way from the inside point to the centroid leads outwards; a normal against it means
    // inward winding, and swapping two corners turns it over.
    if (Vector3::Dot(n, (va + vb + vc) / 3.0f - inside_) < 0.0f) std::swap(b, c);
    g_.tris.insert(g_.tris.end(), {a, b, c});
    g_.areas.push_back(area_);
  }

 private:
  Geometry& g_;
  unsigned char area_;
  Vector3 inside_;
};

void AddBox(Geometry& g, const Matrix4x4& m, const ShapeDesc& d, unsigned char area) {
  ConvexAdder add(g, area, m.MultiplyPoint3x4(d.center));
  int c[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the x, y and z side: i = 5 is +x, -y, +z.
    Vector3 local(d.center.x + ((i & 1) ? 0.5f : -0.5f) * d.size.x, d.center.y + ((i & 2) ? 0.5f : -0.5f) * d.size.y,
                  d.center.z + ((i & 4) ? 0.5f : -0.5f) * d.size.z);
    c[i] = add.Vertex(m.MultiplyPoint3x4(local));
  }
  // The corners run round each face, so the diagonal from first to third splits it in two. Those
  // of one face agree in one bit: 0, 1, 3 and 2 have bit 2 clear.
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (auto& f : faces) {
    add.Triangle(c[f[0]], c[f[1]], c[f[2]]);
    add.Triangle(c[f[0]], c[f[2]], c[f[3]]);
  }
}

// Spheres and capsules as rings of points around an axis; `half` is the length of the
// straight part on each side of the centre.
void AddRound(Geometry& g, const Vector3& centre, const Vector3& axis, const Vector3& side1, const Vector3& side2,
              float radius, float half, unsigned char area) {
  constexpr int kSegments = 12, kRings = 6;  // rings per hemisphere
  ConvexAdder add(g, area, centre);
  const int top = add.Vertex(centre + axis * (half + radius));
  const int bottom = add.Vertex(centre - axis * (half + radius));
  std::vector<std::vector<int>> rings;
  for (int hemi = 0; hemi < 2; ++hemi) {
    for (int r = 1; r <= kRings; ++r) {
      // From the top pole down to the equator, then from the equator down.
      const float a = (hemi == 0 ? r : kRings - r + 1) * (Mathf::PI * 0.5f) / kRings;
      // The angle is measured from the pole in steps of 15 degrees: the first ring has 0.26 of the
      // radius and sits 0.97 of it up, the sixth is the equator.
      const float y = std::cos(a) * radius * (hemi == 0 ? 1.0f : -1.0f);
      const float rr = std::sin(a) * radius;
      // With half = 0 the two equator rings practically coincide; otherwise the band between them
      // is the capsule's straight side.
      const Vector3 base = centre + axis * ((hemi == 0 ? half : -half) + y);
      std::vector<int> ring;
      for (int s = 0; s < kSegments; ++s) {
        const float t = s * 2.0f * Mathf::PI / kSegments;
        ring.push_back(add.Vertex(base + side1 * (std::cos(t) * rr) + side2 * (std::sin(t) * rr)));
      }
      rings.push_back(std::move(ring));
    }
  }
  for (int s = 0; s < kSegments; ++s) {
    const int n = (s + 1) % kSegments;
    add.Triangle(top, rings.front()[static_cast<size_t>(s)], rings.front()[static_cast<size_t>(n)]);
    add.Triangle(bottom, rings.back()[static_cast<size_t>(s)], rings.back()[static_cast<size_t>(n)]);
  }
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < kSegments; ++s) {
      const size_t a = static_cast<size_t>(s), b = static_cast<size_t>((s + 1) % kSegments);
      add.Triangle(rings[r][a], rings[r][b], rings[r + 1][b]);
      add.Triangle(rings[r][a], rings[r + 1][b], rings[r + 1][a]);
    }
}

// A mesh may be concave, so its own winding is trusted instead of being turned away from a centre.
// Bad indices return false before anything is added to g; missing mesh data adds nothing and
// counts as success.
bool AddMesh(Geometry& g, const Matrix4x4& m, const ShapeDesc& d, unsigned char area) {
  if (!d.vertices || !d.triangles) return true;
  const auto& vs = *d.vertices;
  const auto& ts = *d.triangles;
  if (ts.size() % 3 != 0) return false;
  for (int i : ts)
    if (i < 0 || static_cast<size_t>(i) >= vs.size()) return false;
  // Mesh indices count from the mesh's own vertices: with 30 floats already in g.verts, first is
  // 10 and index 2 becomes 12.
  const int first = static_cast<int>(g.verts.size() / 3);
  for (const Vector3& v : vs) {
    Vector3 w = m.MultiplyPoint3x4(v);
    g.verts.insert(g.verts.end(), {w.x, w.y, w.z});
  }
  // A mirroring transform turns the winding over.
  const bool flip = m.determinant() < 0.0f;
  for (size_t i = 0; i < ts.size(); i += 3) {
    g.tris.push_back(first + ts[i]);
    g.tris.push_back(first + ts[i + (flip ? 2 : 1)]);
    g.tris.push_back(first + ts[i + (flip ? 1 : 2)]);
    g.areas.push_back(area);
  }
  return true;
}

// The area the object's geometry gets, or -1 when a modifier leaves it out.
int AreaOf(const GameObject& go) {
  // Walks from the object towards the root; the nearest modifier that applies decides, and those
  // above it are not asked.
  for (const GameObject* g = &go; g; g = g->ParentObject()) {
    auto m = g->GetComponent<NavMeshModifier>();
    // The object's own modifier counts even with applyToChildren off, an ancestor's only with it
    // on. A skipped one lets the search go on upwards.
    if (!m || !m->enabled() || (g != &go && !m->applyToChildren())) continue;
    if (m->ignoreFromBuild()) return -1;
    // Without overrideArea the modifier still ends the search, so it shields the object from one
    // further up.
    return m->overrideArea() ? m->area() : 0;
  }
  return 0;
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

NavWorld::NavWorld(World&) {
  // The listener captures this, so the destructor has to take it off before the object is gone.
  SceneManager::sceneLoaded().Add(
      Delegate<Scene, LoadSceneMode>([this](Scene, LoadSceneMode) { Build(); }, this, kSceneLoadTag));
}

NavWorld::~NavWorld() {
  // A lambda cannot be compared, so the owner and the tag identify the listener, and the function
  // can be null here.
  SceneManager::sceneLoaded().Remove(Delegate<Scene, LoadSceneMode>(nullptr, this, kSceneLoadTag));
}

// For callers that can do without navigation: null when there is no current world. Require throws
// instead.
NavWorld* NavWorld::Get() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<NavWorld>() : nullptr;
}

NavWorld& NavWorld::Require() {
  NavWorld* n = World::Current().GetService<NavWorld>();
  if (!n) throw InvalidOperationException("the navigation service is missing");
  return *n;
}

// ---- the bake ---------------------------------------------------------------------------

void NavWorld::CollectGeometry(Geometry& g) const {
  g = Geometry{};
  const int areaCount = static_cast<int>(NavigationSettings::areas().size());
  World::Current().ForEachObject([&](GameObject& go) {
    // Only active static objects enter the bake, and moving one later changes nothing until the
    // next Build.
    if (!go.activeInHierarchy() || !go.isStatic()) return;
    // -2 means not looked up yet: the walk up the parents runs once per object, and only if one of
    // its colliders counts.
    int area = -2;
    for (auto& c : go.GetComponents<Collider>()) {
      Collider* col = c.get();
      if (!col->enabled() || col->isTrigger() || dynamic_cast<CharacterController*>(col) || col->attachedRigidbody())
        continue;
      if (area == -2) {
        area = AreaOf(go);
        // -1 is AreaOf's answer for left out and passes. With 3 areas, 0 to 2 pass and 3 falls
        // back to 0 with a warning.
        if (area >= areaCount || area < -1) {
          Debug::LogWarning("NavMeshModifier area " + std::to_string(area) + " does not exist; baked as Walkable",
                            &go);
          area = 0;
        }
      }
      if (area < 0) return;
      // Not Walkable geometry stays in the bake under a mark of its own, because it has to block
      // the ground it covers.
      const unsigned char a = area == NavigationSettings::kNotWalkable ? kBlockingTriangle : static_cast<unsigned char>(area);
      const ShapeDesc d = col->Describe();
      const Matrix4x4 m = go.transformPtr()->localToWorldMatrix();
      const Vector3 scale = go.transformPtr()->lossyScale();
      switch (d.kind) {
        case ShapeDesc::Kind::Box:
          AddBox(g, m, d, a);
          break;
        case ShapeDesc::Kind::Sphere: {
          const Quaternion r = go.transformPtr()->rotation();
          // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at
          // scale (1, 3, -2) gives 1.5.
          const float radius = d.radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
          AddRound(g, m.MultiplyPoint3x4(d.center), r * Vector3::up(), r * Vector3::right(), r * Vector3::forward(),
                   radius, 0.0f, a);
          break;
        }
        case ShapeDesc::Kind::Capsule: {
          const Quaternion r = go.transformPtr()->rotation();
          const Vector3 axes[3] = {r * Vector3::right(), r * Vector3::up(), r * Vector3::forward()};
          const float scales[3] = {scale.x, scale.y, scale.z};
          // The cross axes follow the long one cyclically: direction 1 gives s1 = 2 and s2 = 0.
          // Clamping keeps the direction a valid index.
          const int ax = std::clamp(d.direction, 0, 2), s1 = (ax + 1) % 3, s2 = (ax + 2) % 3;
          const float radius = d.radius * MaxAbs(scales[s1], scales[s2]);
          // Height 2 and radius 0.5 at scale 1 leave 1 - 0.5 = 0.5. A capsule shorter than its
          // diameter would go negative and becomes a sphere.
          const float half = std::max(0.0f, d.height * std::fabs(scales[ax]) * 0.5f - radius);
          AddRound(g, m.MultiplyPoint3x4(d.center), axes[ax], axes[s1], axes[s2], radius, half, a);
          break;
        }
        case ShapeDesc::Kind::Mesh:
        case ShapeDesc::Kind::ConvexMesh:
          if (!AddMesh(g, m, d, a))
            Debug::LogError("MeshCollider triangles are not whole triangles of its vertices; left out of the NavMesh",
                            &go);
          break;
      }
    }
  });
  if (g.verts.empty()) return;
  for (int i = 0; i < 3; ++i) {
    g.bmin[i] = std::numeric_limits<float>::max();
    g.bmax[i] = -std::numeric_limits<float>::max();
  }
  for (size_t i = 0; i < g.verts.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      g.bmin[k] = std::min(g.bmin[k], g.verts[i + static_cast<size_t>(k)]);
      g.bmax[k] = std::max(g.bmax[k], g.verts[i + static_cast<size_t>(k)]);
    }
}

// Drops the mesh but keeps agents and obstacles registered. Corridors hold polygon references of
// the old mesh, so placed is cleared to keep them from being used. pending is left alone, which
// lets Build carry destinations across.
void NavWorld::Clear() {
  mesh_.reset();
  query_.reset();
  builder_.reset();
  bake_.reset();
  tilesX_ = tilesY_ = 0;
  dirtyTiles_.clear();
  // These carvings went with the old mesh; with applied cleared, the next UpdateObstacles can
  // carve them again.
  for (auto& e : obstacles_) e.applied = false;
  for (auto& a : agents_)
    if (NavMeshAgent* p = a.get()) {
      AgentState& s = p->state();
      s.placed = false;
      s.warned = false;
      s.hasPath = false;
      s.arrived = false;
      s.velocity = Vector3::zero();
    }
  ++version_;
}

// What a bake made, kept for the run: a reload of the same geometry with the same
// settings takes it instead of rasterising again.
struct NavWorld::Bake {
  // Kept whole beside the hash, so that a hash collision can be told from a real match.
  Geometry geometry;
  NavMeshBuildSettings settings;
  size_t hash = 0;
  BakeGrid grid;
  int tilesX = 0, tilesY = 0;
  // Each layer becomes a Detour tile of its own, so Build sizes the tile table by this sum and not
  // by the grid.
  int layerCount = 0;
  std::vector<std::vector<TileLayer>> tiles;  // per tile, row by row
};

namespace {

// The fifth bake pushes out the one whose last use lies furthest back.
constexpr size_t kKeptBakes = 4;

struct BakeStore {
  std::vector<std::shared_ptr<const NavWorld::Bake>> kept;  // the latest last
  // Counts bakes with failed tiles too, but neither hits in the store nor levels refused for their
  // number of tiles.
  int made = 0;
};

// A function-local static is built on first use, so it does not depend on the order of static
// initialisation.
BakeStore& Bakes() {
  static BakeStore store;
  return store;
}

void HashBytes(size_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  // FNV-1a: xor the byte in, then multiply by the prime. Passing h on chains several buffers into
  // one hash.
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

size_t HashOf(const Geometry& g, const NavMeshBuildSettings& s) {
  size_t h = 14695981039346656037ull;
  HashBytes(h, g.verts.data(), g.verts.size() * sizeof(float));
  HashBytes(h, g.tris.data(), g.tris.size() * sizeof(int));
  HashBytes(h, g.areas.data(), g.areas.size());
  // Copied into a plain array because a struct's padding bytes could differ between equal
  // settings.
  const float fields[] = {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.voxelSize, s.minRegionArea};
  HashBytes(h, fields, sizeof(fields));
  HashBytes(h, &s.tileSize, sizeof(s.tileSize));
  return h;
}

}  // namespace

int NavWorld::bakesMade() { return Bakes().made; }

// A NavWorld holds its bake by its own shared_ptr, so emptying the store takes nothing away from a
// live mesh.
void NavWorld::ForgetBakes() { Bakes().kept.clear(); }

// Returns a kept bake for equal input, or makes one. Null means the grid has too many tiles; a
// bake with failed tiles is still returned, with *ok false, so that the rest of the level can be
// used.
std::shared_ptr<const NavWorld::Bake> NavWorld::BakeFor(Geometry geometry, const NavMeshBuildSettings& settings,
                                                         bool* ok) {
  *ok = true;
  BakeStore& store = Bakes();
  const size_t hash = HashOf(geometry, settings);
  for (auto it = store.kept.begin(); it != store.kept.end(); ++it) {
    const Bake& b = **it;
    // The hash goes first as the cheap test; the long vectors are compared only once it matches.
    if (b.hash == hash && b.settings == settings && b.geometry.verts == geometry.verts &&
        b.geometry.tris == geometry.tris && b.geometry.areas == geometry.areas) {
      // The pointer is copied first because the erase invalidates the iterator. At the back it
      // counts as the latest used and is evicted last.
      auto found = *it;
      store.kept.erase(it);
      store.kept.push_back(found);
      return found;
    }
  }
  auto bake = std::make_shared<Bake>();
  bake->hash = hash;
  bake->settings = settings;
  bake->geometry = std::move(geometry);
  // The parameter has been moved from, so the geometry must be read through this reference from
  // here on.
  const Geometry& g = bake->geometry;
  bake->grid = TileBuilder::ChooseGrid(settings, g.bmin, g.bmax);
  const TileBuilder builder(settings, bake->grid, g.bmin);
  const float tile = builder.tileWorldSize();
  // Rounded up to cover a partial tile: 25 units with tiles of 10 give 3. An extent of 0 still
  // gets one.
  bake->tilesX = std::max(1, static_cast<int>(std::ceil((g.bmax[0] - g.bmin[0]) / tile)));
  bake->tilesY = std::max(1, static_cast<int>(std::ceil((g.bmax[2] - g.bmin[2]) / tile)));
  const int tilesX = bake->tilesX, tilesY = bake->tilesY;
  // Multiplied in 64 bits, as two large int counts could overflow. The limit is 16384, the same 14
  // bits that Build allows for layers.
  if (static_cast<long long>(tilesX) * tilesY > (1 << 14)) {
    Debug::LogError("NavMesh: the level needs " + std::to_string(static_cast<long long>(tilesX) * tilesY) +
                    " tiles, more than the mesh can address; raise tileSize in the navigation settings");
    *ok = false;
    return nullptr;
  }
  // Each triangle goes to every tile its bounds (plus the build border) overlap.
  std::vector<std::vector<int>> tileTriangles(static_cast<size_t>(tilesX * tilesY));
  const float border = builder.borderWorldSize();
  for (int t = 0; t < g.triangleCount(); ++t) {
    // The second entry is world z, which the tile grid counts as y.
    float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float hi[2] = {-lo[0], -lo[1]};
    for (int k = 0; k < 3; ++k) {
      const float* v = &g.verts[static_cast<size_t>(g.tris[static_cast<size_t>(t) * 3 + static_cast<size_t>(k)]) * 3];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
    }
    // With tiles of 10 and a border of 1, a triangle from 10.5 to 12 past the origin spans 9.5 to
    // 13 and goes to tiles 0 and 1. Clamping hands what reaches past the grid to the edge tiles.
    const int x0 = std::clamp(static_cast<int>(std::floor((lo[0] - border - g.bmin[0]) / tile)), 0, tilesX - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor((hi[0] + border - g.bmin[0]) / tile)), 0, tilesX - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor((lo[1] - border - g.bmin[2]) / tile)), 0, tilesY - 1);
    const int y1 = std::clamp(static_cast<int>(std::floor((hi[1] + border - g.bmin[2]) / tile)), 0, tilesY - 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) tileTriangles[static_cast<size_t>(y * tilesX + x)].push_back(t);
  }
  bake->tiles.resize(tileTriangles.size());
  for (int y = 0; y < tilesY; ++y)
    for (int x = 0; x < tilesX; ++x) {
      const size_t i = static_cast<size_t>(y * tilesX + x);
      std::string error;
      if (!builder.BuildLayers(g, tileTriangles[i], x, y, &bake->tiles[i], &error)) {
        Debug::LogError("NavMesh: tile " + std::to_string(x) + "," + std::to_string(y) + ": " + error);
        *ok = false;
      }
      bake->layerCount += static_cast<int>(bake->tiles[i].size());
    }
  ++store.made;
  // A bake that failed somewhere is used once, not kept.
  if (*ok) {
    store.kept.push_back(bake);
    if (store.kept.size() > kKeptBakes) store.kept.erase(store.kept.begin());
  }
  return bake;
}

// Replaces the mesh with one for the current geometry. The early exits return false and leave no
// mesh, while failed tiles return false and leave gaps. A level without triangles gives true and
// no mesh.
bool NavWorld::Build() {
  // Agents keep where they were going and find a new path on the new mesh.
  for (auto& a : agents_)
    if (NavMeshAgent* p = a.get(); p && (p->state().hasPath || p->state().pending)) p->state().pending = true;
  // Has to follow the loop above, since it resets hasPath, from which pending is derived.
  Clear();
  const NavMeshBuildSettings& settings = NavigationSettings::build();
  agentRadius_ = settings.agentRadius;
  agentHeight_ = settings.agentHeight;
  // The settings are read only while the list is empty, so costs set through setAreaCost survive a
  // rebuild.
  if (areaCosts_.empty()) {
    for (auto& area : NavigationSettings::areas()) areaCosts_.push_back(area.cost);
    filters_.clear();
  }
  Geometry geometry;
  CollectGeometry(geometry);
  bool ok = true;
  if (geometry.triangleCount() > 0) {
    bake_ = BakeFor(std::move(geometry), settings, &ok);
    if (!bake_) {
      Clear();
      return false;
    }
    // Uses the bake's own grid and origin, so that later carving lines up with the stored layers.
    builder_ = std::make_unique<TileBuilder>(settings, bake_->grid, bake_->geometry.bmin);
    tilesX_ = bake_->tilesX;
    tilesY_ = bake_->tilesY;
    // Finds the smallest power of two that holds the layers: 5 layers give 3 bits and a table of
    // 8.
    int tileBits = 0;
    while ((1 << tileBits) < std::max(1, bake_->layerCount)) ++tileBits;
    if (tileBits > 14) {
      Debug::LogError("NavMesh: the level needs " + std::to_string(bake_->layerCount) +
                      " tiles, more than the mesh can address; raise tileSize in the navigation settings");
      Clear();
      return false;
    }
    // Detour packs salt, tile and polygon into a 32-bit reference and wants at least 10 bits of
    // salt, which leaves 22. With 8 tile bits, 14 remain for polygons; with 3, the 19 are cut to
    // 16.
    const int polyBits = std::min(22 - tileBits, 16);
    const float tile = builder_->tileWorldSize();
    dtNavMeshParams params{};
    dtVcopy(params.orig, bake_->geometry.bmin);
    params.tileWidth = tile;
    params.tileHeight = tile;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    mesh_.reset(dtAllocNavMesh());
    query_.reset(dtAllocNavMeshQuery());
    if (!mesh_ || dtStatusFailed(mesh_->init(&params)) || !query_ || dtStatusFailed(query_->init(mesh_.get(), 4096))) {
      Debug::LogError("NavMesh: could not set up the navigation mesh");
      Clear();
      return false;
    }
    // Carving obstacles that are on now take part from the start.
    UpdateObstacles();
    // The marks just set by UpdateObstacles are covered by the full rebuild below.
    dirtyTiles_.clear();
    // RebuildTile stands before ok in the condition, so one failed tile does not keep the others
    // from being built.
    for (int y = 0; y < tilesY_; ++y)
      for (int x = 0; x < tilesX_; ++x) ok = RebuildTile(x, y) && ok;
  }
  ++version_;
  for (auto& a : agents_)
    if (NavMeshAgent* p = a.get()) {
      // The transform sits baseOffset above the mesh point, so the offset comes off here and
      // PlaceAgent adds it back.
      Vector3 at = p->transform()->position() - Vector3(0.0f, p->baseOffset(), 0.0f);
      PlaceAgent(*p, at, true);
    }
  return ok;
}

// Replaces each layer at this grid position with a copy of its baked data or, where carvings reach
// it, with newly built data. A position outside the grid or a missing mesh counts as success.
bool NavWorld::RebuildTile(int tx, int ty) {
  if (!mesh_ || !builder_ || !bake_ || tx < 0 || ty < 0 || tx >= tilesX_ || ty >= tilesY_) return true;
  // MarkDirty uses the same reach. The two must agree, or a tile that a carving touches would not
  // be marked for rebuilding.
  const float reach = builder_->carveReach() + builder_->cellSize();
  bool ok = true;
  for (const TileLayer& layer : bake_->tiles[static_cast<size_t>(ty * tilesX_ + tx)]) {
    // Detour refuses a tile whose place is taken, so the old one goes first.
    if (dtTileRef old = mesh_->getTileRefAt(tx, ty, layer.layer)) mesh_->removeTile(old, nullptr, nullptr);
    std::vector<const CarveVolume*> carves;
    for (auto& e : obstacles_)
      if (e.applied && e.volume.bmax[0] >= layer.bmin[0] - reach && e.volume.bmin[0] <= layer.bmax[0] + reach &&
          e.volume.bmax[2] >= layer.bmin[2] - reach && e.volume.bmin[2] <= layer.bmax[2] + reach &&
          e.volume.ymax >= layer.bmin[1] && e.volume.ymin <= layer.bmax[1])
        carves.push_back(&e.volume);
    unsigned char* data = nullptr;
    int size = 0;
    if (carves.empty()) {
      // The mesh links its tiles inside their data: every mesh gets its own copy.
      if (layer.tile.empty()) continue;
      size = static_cast<int>(layer.tile.size());
      // Comes from Detour's allocator because DT_TILE_FREE_DATA makes the mesh release the block
      // with dtFree.
      data = static_cast<unsigned char*>(dtAlloc(layer.tile.size(), DT_ALLOC_PERM));
      if (!data) {
        Debug::LogError("NavMesh: out of memory for a tile");
        ok = false;
        continue;
      }
      std::memcpy(data, layer.tile.data(), layer.tile.size());
    } else {
      std::string error;
      if (!builder_->BuildCarved(layer, carves, &data, &size, &error)) {
        Debug::LogError("NavMesh: tile " + std::to_string(tx) + "," + std::to_string(ty) + ": " + error);
        ok = false;
        continue;
      }
      // Success without data leaves the layer without a tile, as when the carvings take all of it.
      if (!data) continue;
    }
    if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      // The mesh owns the block only after addTile succeeds; on failure it is still ours to free.
      dtFree(data);
      Debug::LogError("NavMesh: tile " + std::to_string(tx) + "," + std::to_string(ty) + " could not be added");
      ok = false;
    }
  }
  return ok;
}

int NavWorld::polygonCount() const {
  if (!mesh_) return 0;
  int n = 0;
  // Only the const overload of getTile is public in Detour, hence the const pointer.
  const dtNavMesh* m = mesh_.get();
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

// ---- obstacles ------------------------------------------------------------------------

void NavWorld::AddObstacle(NavMeshObstacle& o) {
  // A second entry for the same obstacle would track a carving of its own, so a repeated call is
  // ignored.
  for (auto& e : obstacles_)
    if (e.obstacle.get() == &o) return;
  ObstacleEntry e;
  e.obstacle = Ref<NavMeshObstacle>(&o);
  obstacles_.push_back(std::move(e));
}

void NavWorld::RemoveObstacle(NavMeshObstacle& o) {
  for (auto it = obstacles_.begin(); it != obstacles_.end(); ++it)
    if (it->obstacle.object() == &o) {
      // Lifted at once: the tiles it touched are rebuilt in the next update.
      if (it->applied) MarkDirty(it->volume);
      obstacles_.erase(it);
      return;
    }
}

// Flattens the scaled shape to a convex outline in xz with a height range, that is, an upright
// prism. A tilted box becomes the hull of its eight projected corners over its full height.
CarveVolume NavWorld::VolumeOf(const NavMeshObstacle& o) const {
  CarveVolume v;
  Transform& t = *o.transform();
  const Matrix4x4 m = t.localToWorldMatrix();
  std::vector<Vector3> pts;
  if (o.shape() == NavMeshObstacleShape::Box) {
    const Vector3 c = o.center(), s = o.size();
    for (int i = 0; i < 8; ++i)
      pts.push_back(m.MultiplyPoint3x4(Vector3(c.x + ((i & 1) ? 0.5f : -0.5f) * s.x, c.y + ((i & 2) ? 0.5f : -0.5f) * s.y,
                                               c.z + ((i & 4) ? 0.5f : -0.5f) * s.z)));
  } else {
    // An upright capsule, as the engine's obstacles are: a circle of the scaled radius.
    const Vector3 scale = t.lossyScale();
    const Vector3 c = m.MultiplyPoint3x4(o.center());
    // Rotation matters only for where the centre lands. Scale (1, 2, -3) turns radius 0.5 into
    // 1.5, and height 2 into h = 2.
    const float r = o.radius() * MaxAbs(scale.x, scale.z);
    const float h = o.height() * std::fabs(scale.y) * 0.5f;
    for (int i = 0; i < 16; ++i) {
      const float a = i * 2.0f * Mathf::PI / 16.0f;
      pts.push_back(Vector3(c.x + std::cos(a) * r, c.y - h, c.z + std::sin(a) * r));
      pts.push_back(Vector3(c.x + std::cos(a) * r, c.y + h, c.z + std::sin(a) * r));
    }
  }
  // Convex hull of the corners in the xz plane (monotone chain).
  std::sort(pts.begin(), pts.end(), [](const Vector3& a, const Vector3& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
  v.ymin = std::numeric_limits<float>::max();
  v.ymax = -v.ymin;
  for (auto& p : pts) {
    v.ymin = std::min(v.ymin, p.y);
    v.ymax = std::max(v.ymax, p.y);
  }
  auto cross = [](const Vector3& o2, const Vector3& a, const Vector3& b) {
    return (a.x - o2.x) * (b.z - o2.z) - (a.z - o2.z) * (b.x - o2.x);
  };
  std::vector<Vector3> hull(pts.size() * 2);
  size_t k = 0;
  // Only left turns are kept; zero also drops repeated and collinear points, as the middle one of
  // (0,0), (1,0), (2,0). The foot and head points of a capsule merge this way.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Goes back over the points for the other side; lower stops it from popping what the first pass
  // settled.
  for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The chain ends on the point it began with, so the repeat is cut off.
  hull.resize(k > 1 ? k - 1 : k);
  v.bmin[0] = v.bmin[2] = std::numeric_limits<float>::max();
  v.bmax[0] = v.bmax[2] = -std::numeric_limits<float>::max();
  for (auto& p : hull) {
    v.outline.insert(v.outline.end(), {p.x, 0.0f, p.z});
    v.bmin[0] = std::min(v.bmin[0], p.x);
    v.bmax[0] = std::max(v.bmax[0], p.x);
    v.bmin[2] = std::min(v.bmin[2], p.z);
    v.bmax[2] = std::max(v.bmax[2], p.z);
  }
  v.bmin[1] = v.ymin;
  v.bmax[1] = v.ymax;
  return v;
}

void NavWorld::MarkDirty(const CarveVolume& v) {
  if (!builder_ || !bake_ || v.outline.empty()) return;
  const float tile = builder_->tileWorldSize();
  const float reach = builder_->carveReach() + builder_->cellSize();
  const float* origin = bake_->geometry.bmin;
  const int x0 = static_cast<int>(std::floor((v.bmin[0] - reach - origin[0]) / tile));
  const int x1 = static_cast<int>(std::floor((v.bmax[0] + reach - origin[0]) / tile));
  const int y0 = static_cast<int>(std::floor((v.bmin[2] - reach - origin[2]) / tile));
  const int y1 = static_cast<int>(std::floor((v.bmax[2] + reach - origin[2]) / tile));
  // The limits are applied here and not by clamping both ends, so a carving wholly outside the
  // grid marks nothing instead of an edge tile.
  for (int y = std::max(0, y0); y <= std::min(tilesY_ - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(tilesX_ - 1, x1); ++x) dirtyTiles_.insert({x, y});
}

// Brings the carvings in line with their obstacles but only marks tiles; the caller rebuilds them.
// A wanted obstacle is either applied, or moving while its carving is lifted.
void NavWorld::UpdateObstacles() {
  const double now = Time::timeAsDouble();
  std::erase_if(obstacles_, [&](ObstacleEntry& e) {
    if (!e.obstacle) {
      // The obstacle is gone, but its stored volume still tells which tiles to restore.
      if (e.applied) MarkDirty(e.volume);
      return true;
    }
    return false;
  });
  for (auto& e : obstacles_) {
    NavMeshObstacle& o = *e.obstacle;
    const bool want = o.carving() && o.isActiveAndEnabled();
    if (!want) {
      if (e.applied) MarkDirty(e.volume);
      e.applied = false;
      e.moving = false;
      continue;
    }
    Transform& t = *o.transform();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    const Vector3 scale = t.lossyScale();
    // Packs either shape's dimensions into one vector to compare. The -1 of a capsule cannot occur
    // in a box of non-negative size, so a change of shape shows too.
    const Vector3 shape = o.shape() == NavMeshObstacleShape::Box ? o.size() : Vector3(o.radius(), o.height(), -1.0f);
    // Marks the new volume only. Whoever replaces a carving must mark the old one first, before
    // e.volume is overwritten.
    auto apply = [&] {
      e.volume = VolumeOf(o);
      e.applied = true;
      e.moving = false;
      e.appliedPosition = pos;
      e.appliedRotation = rot;
      e.appliedScale = scale;
      e.appliedShape = shape;
      MarkDirty(e.volume);
    };
    // Neither carved nor lifted for moving: it is carved at once, without the wait for standing
    // still.
    if (!e.applied && !e.moving) {
      apply();
    } else {
      // Compares with the last pass and not with the carved place, so the slightest continued
      // motion restarts the wait.
      if ((pos - e.lastPosition).sqrMagnitude() > 1e-8f || Quaternion::Angle(rot, e.lastRotation) > 0.01f)
        e.stillSince = now;
      // Measured from the carved place, so slow drift adds up: with a threshold of 0.1, steps of
      // 0.04 count on the third.
      const bool changed = e.applied && ((pos - e.appliedPosition).magnitude() > o.carvingMoveThreshold() ||
                                         Quaternion::Angle(rot, e.appliedRotation) > 1.0f ||
                                         scale != e.appliedScale || shape != e.appliedShape);
      if (o.carveOnlyStationary()) {
        if (changed) {
          // The hole closes while the obstacle moves. With a wait of 0.5 and standing still since
          // 10.0, it is carved again from 10.5 on.
          MarkDirty(e.volume);
          e.applied = false;
          e.moving = true;
        } else if (!e.applied && now - e.stillSince >= o.carvingTimeToStationary()) {
          apply();
        }
      } else if (changed) {
        MarkDirty(e.volume);
        apply();
      }
    }
    e.lastPosition = pos;
    e.lastRotation = rot;
  }
}

// Rebuilt tiles get new references, so corridors through them go stale. An agent whose own polygon
// is gone is placed anew at its last mesh point; one whose way ahead broke stays put and searches
// again.
void NavWorld::AfterMeshChange() {
  ++version_;
  for (auto& a : agents_) {
    NavMeshAgent* p = a.get();
    if (!p) continue;
    AgentState& s = p->state();
    if (!s.placed) continue;
    const dtQueryFilter* filter = Filter(p->areaMask());
    if (!mesh_->isValidPolyRef(s.corridor.getFirstPoly())) {
      // Read before PlaceAgent, which clears hasPath.
      const bool had = s.hasPath;
      PlaceAgent(*p, V(s.corridor.getPos()), false);
      if (had) s.pending = true;
    } else if (s.hasPath && !s.corridor.isValid(s.corridor.getPathCount(), query_.get(), filter)) {
      s.pending = true;
    }
  }
}

// ---- agents -----------------------------------------------------------------------------

void NavWorld::AddAgent(NavMeshAgent& agent) {
  for (auto& a : agents_)
    if (a.get() == &agent) return;
  agents_.emplace_back(&agent);
  AgentState& s = agent.state();
  s.registered = true;
  s.placed = false;
  s.warned = false;
  // Without a mesh yet (a scene being loaded) the bake places it.
  if (mesh_) PlaceAgent(agent, agent.transform()->position() - Vector3(0.0f, agent.baseOffset(), 0.0f), true);
}

void NavWorld::RemoveAgent(NavMeshAgent& agent) {
  std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return !a || a.get() == &agent; });
  AgentState& s = agent.state();
  // pending goes too, so an agent that is added again does not set off for its old destination by
  // itself.
  s.registered = s.placed = s.pending = s.hasPath = s.arrived = false;
  s.velocity = Vector3::zero();
  s.remaining = 0.0f;
}

Vector3 NavWorld::PlaceExtents(const NavMeshAgent& agent) const {
  // The search box grows with the agent but not below 1 to each side: radius 0.3 gives 1, radius
  // 0.8 gives 1.6.
  const float side = std::max(1.0f, agent.radius() * 2.0f);
  return Vector3(side, std::max(agent.height(), agentHeight_), side);
}

// Puts the agent on the nearest polygon in reach and ends its path; a caller that wants it to go
// on sets pending afterwards. position is without baseOffset. On failure the transform stays as it
// was.
bool NavWorld::PlaceAgent(NavMeshAgent& agent, const Vector3& position, bool warn) {
  AgentState& s = agent.state();
  dtPolyRef ref = 0;
  Vector3 at;
  s.hasPath = false;
  s.arrived = false;
  s.velocity = Vector3::zero();
  s.remaining = 0.0f;
  if (!Nearest(position, PlaceExtents(agent), agent.areaMask(), &ref, &at)) {
    s.placed = false;
    // MoveAgents retries an unplaced agent on each call; warned limits that to one message until a
    // placing succeeds.
    if (warn && !s.warned) {
      s.warned = true;
      Debug::LogWarning("Failed to create agent because it is not close enough to the NavMesh", &agent);
    }
    return false;
  }
  s.placed = true;
  s.warned = false;
  s.corridor.reset(ref, F(at));
  s.steering = at;
  if (agent.updatePosition()) {
    const Vector3 p = at + Vector3(0.0f, agent.baseOffset(), 0.0f);
    agent.transform()->set_position(p);
    // MoveAgents compares the transform with this value. A write of our own that went unrecorded
    // would look like a move from outside and reset the path.
    s.written = p;
    s.hasWritten = true;
  }
  return true;
}

// Tests only whether there is mesh near the target, with the same box as ResolvePath, and not
// whether a path leads there.
bool NavWorld::DestinationReachable(const NavMeshAgent& agent, const Vector3& target) {
  dtPolyRef ref = 0;
  return Nearest(target, Vector3(3.0f, std::max(agent.height(), agentHeight_) * 2.0f, 3.0f), agent.areaMask(), &ref,
                 nullptr);
}

// Turns the requested destination into a corridor; the agent must be placed. The state is set to
// failure first, so each early return leaves PathInvalid and no path, and with pending cleared the
// search is not repeated each frame.
bool NavWorld::ResolvePath(NavMeshAgent& agent) {
  AgentState& s = agent.state();
  s.pending = false;
  s.arrived = false;
  s.hasPath = false;
  s.status = NavMeshPathStatus::PathInvalid;
  const dtQueryFilter* filter = Filter(agent.areaMask());
  dtPolyRef endRef = 0;
  Vector3 end;
  if (!Nearest(s.requested, Vector3(3.0f, std::max(agent.height(), agentHeight_) * 2.0f, 3.0f), agent.areaMask(),
               &endRef, &end))
    return false;
  const Vector3 start = V(s.corridor.getPos());
  dtPolyRef path[kMaxPathPolys];
  int n = 0;
  const dtStatus st = query_->findPath(s.corridor.getFirstPoly(), endRef, F(start), F(end), filter, path, &n, kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0) return false;
  // When the goal cannot be reached, findPath returns the way to the polygon nearest to it, so a
  // last polygon other than endRef means a partial path.
  bool partial = path[n - 1] != endRef;
  if (partial) {
    Vector3 closest;
    // The corridor's target has to lie in its last polygon, so the end is pulled back onto it.
    query_->closestPointOnPoly(path[n - 1], F(end), &closest.x, nullptr);
    end = closest;
  }
  s.corridor.setCorridor(F(end), path, n);
  s.hasPath = true;
  s.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  s.remaining = ComputeRemaining(agent);
  return true;
}

// Measures along the corners and not through the air: 3 to a right-angled corner and 4 beyond it
// give 7, not 5.
float NavWorld::ComputeRemaining(const NavMeshAgent& agent) {
  const AgentState& s = agent.state();
  if (!s.hasPath || s.arrived || !query_) return 0.0f;
  float pts[kMaxStraight * 3];
  int n = 0;
  query_->findStraightPath(s.corridor.getPos(), s.corridor.getTarget(), s.corridor.getPath(), s.corridor.getPathCount(),
                           pts, nullptr, nullptr, &n, kMaxStraight);
  float sum = 0.0f;
  for (int i = 1; i < n; ++i) sum += dtVdist(&pts[(i - 1) * 3], &pts[i * 3]);
  // With fewer than two points there is no segment to add, so the direct distance is used.
  if (n <= 1) sum = dtVdist(s.corridor.getPos(), s.corridor.getTarget());
  // Below a millimetre the agent stands on its end.
  return sum < 1e-3f ? 0.0f : sum;
}

std::vector<Vector3> NavWorld::Corners(const NavMeshAgent& agent) {
  const AgentState& s = agent.state();
  std::vector<Vector3> out;
  if (!s.placed || !query_) return out;
  // A placed agent without a path gives its own position as the single corner.
  if (!s.hasPath) {
    out.push_back(V(s.corridor.getPos()));
    return out;
  }
  float pts[kMaxStraight * 3];
  int n = 0;
  query_->findStraightPath(s.corridor.getPos(), s.corridor.getTarget(), s.corridor.getPath(), s.corridor.getPathCount(),
                           pts, nullptr, nullptr, &n, kMaxStraight);
  for (int i = 0; i < n; ++i) out.push_back(V(&pts[i * 3]));
  return out;
}

// Steers to the next corner, limits the change of velocity and moves the corridor over the mesh.
// The new velocity comes from the way really covered, so an agent held up by an edge loses speed.
void NavWorld::Move(NavMeshAgent& agent, float dt) {
  AgentState& s = agent.state();
  const dtQueryFilter* filter = Filter(agent.areaMask());
  const Vector3 pos = V(s.corridor.getPos());
  Vector3 desired = Vector3::zero();
  float toEnd = Mathf::Infinity;  // straight distance to the end when it is the next corner
  s.steering = pos;
  if (s.hasPath && !s.arrived) {
    float cv[4 * 3];
    unsigned char cf[4];
    dtPolyRef cp[4];
    const int nc = s.corridor.findCorners(cv, cf, cp, 4, query_.get(), filter);
    s.remaining = ComputeRemaining(agent);
    if (nc > 0) {
      s.steering = V(cv);
      // toEnd stays infinite while a bend lies ahead, so the agent can stop dead at the end only
      // and not at a corner.
      if (cf[0] & DT_STRAIGHTPATH_END) toEnd = Flat(s.steering - pos).magnitude();
    } else {
      // findCorners leaves out points the agent practically stands on, so no corners means the
      // target itself is next.
      s.steering = V(s.corridor.getTarget());
      toEnd = Flat(s.steering - pos).magnitude();
    }
    const float toStop = s.remaining - agent.stoppingDistance();
    if (!s.stopped && toStop > 0.0f) {
      float speed = std::max(0.0f, agent.speed());
      // sqrt(2as) is the highest speed from which braking at a stops within s: acceleration 8 with
      // 1 unit left allows 4.
      if (agent.autoBraking()) speed = std::min(speed, std::sqrt(2.0f * std::max(agent.acceleration(), 0.0f) * toStop));
      const Vector3 dir = Flat(s.steering - pos);
      if (dir.sqrMagnitude() > 1e-12f) desired = dir.normalized() * speed;
    }
  }
  // Velocity changes by at most the acceleration; braking to a stop uses it too.
  Vector3 vel = Flat(s.velocity);
  Vector3 dv = desired - vel;
  // Acceleration 8 at dt 0.02 allows a change of 0.16. Limiting the difference as a vector slows
  // turns as well as changes of speed.
  const float maxDv = std::max(agent.acceleration(), 0.0f) * dt;
  if (dv.magnitude() > maxDv) dv = dv.normalized() * maxDv;
  vel += dv;
  // Arriving with autoBraking stops dead instead of creeping.
  if (desired == Vector3::zero() && agent.autoBraking() && s.hasPath && s.remaining <= agent.stoppingDistance())
    vel = Vector3::zero();
  Vector3 step = vel * dt;
  Vector3 target = pos + step;
  bool reachesEnd = false;
  // A step at least as long as the rest of the way is cut to the end, or the agent would overshoot
  // and turn back. The dot product rules out a long step that leads away from it.
  if (s.hasPath && !s.arrived && toEnd < Mathf::Infinity && step.magnitude() >= toEnd &&
      Vector3::Dot(step, Flat(s.steering - pos)) > 0.0f) {
    target = s.steering;
    reachesEnd = true;
  }
  // movePosition slides along the surface and stops at its edges, so the point reached can differ
  // from target and is read back below.
  if (step.sqrMagnitude() > 0.0f || reachesEnd) s.corridor.movePosition(F(target), query_.get(), filter);
  const Vector3 now = V(s.corridor.getPos());
  s.velocity = dt > 0.0f ? (now - pos) / dt : Vector3::zero();
  if (reachesEnd) {
    s.arrived = true;
    s.velocity = Vector3::zero();
  }
  if (s.hasPath) s.remaining = ComputeRemaining(agent);
}

// Sums up the pushes from unchanged positions before anyone is moved, so they do not depend on the
// order of moving. It is a single pass, so a crowd may take several frames to come apart.
void NavWorld::SeparateAgents() {
  std::vector<NavMeshAgent*> live;
  for (auto& a : agents_)
    if (NavMeshAgent* p = a.get();
        p && p->state().placed && p->obstacleAvoidanceType() != ObstacleAvoidanceType::NoObstacleAvoidance)
      live.push_back(p);
  if (live.size() < 2) return;
  std::vector<Vector3> push(live.size(), Vector3::zero());
  for (size_t i = 0; i < live.size(); ++i)
    for (size_t j = i + 1; j < live.size(); ++j) {
      const Vector3 a = V(live[i]->state().corridor.getPos()), b = V(live[j]->state().corridor.getPos());
      // Agents on different floors do not touch: heights 2 and 1 allow a difference of 1.5.
      if (std::fabs(a.y - b.y) > (live[i]->height() + live[j]->height()) * 0.5f) continue;
      Vector3 d = Flat(a - b);
      const float minD = live[i]->radius() + live[j]->radius();
      const float dist = d.magnitude();
      if (dist >= minD) continue;
      // Two agents on the same spot part along x, the earlier one to +x.
      const Vector3 dir = dist > 1e-5f ? d / dist : Vector3::right();
      // Each takes half of the overlap: two radii of 0.5 at distance 0.8 give 0.1 each.
      const Vector3 p = dir * ((minD - dist) * 0.5f);
      push[i] += p;
      push[j] -= p;
    }
  for (size_t i = 0; i < live.size(); ++i) {
    if (push[i] == Vector3::zero()) continue;
    AgentState& s = live[i]->state();
    const Vector3 to = V(s.corridor.getPos()) + push[i];
    // Goes through the corridor and not the transform, so the push ends at the edge of the mesh.
    s.corridor.movePosition(F(to), query_.get(), Filter(live[i]->areaMask()));
    if (s.hasPath) {
      // The push may have moved the agent off its end, so Move has to take it back there.
      s.arrived = false;
      s.remaining = ComputeRemaining(*live[i]);
    }
  }
}

void NavWorld::WriteTransform(NavMeshAgent& agent, float dt) {
  AgentState& s = agent.state();
  Transform& t = *agent.transform();
  if (agent.updatePosition()) {
    const Vector3 p = V(s.corridor.getPos()) + Vector3(0.0f, agent.baseOffset(), 0.0f);
    t.set_position(p);
    s.written = p;
    s.hasWritten = true;
  }
  if (agent.updateRotation() && dt > 0.0f) {
    Vector3 dir = Flat(s.velocity);
    // Below 0.01 units per second the direction means little, so the agent keeps facing as it did.
    if (dir.sqrMagnitude() > 1e-4f)
      t.set_rotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(dir.normalized()),
                                               agent.angularSpeed() * dt));
  }
}

void NavWorld::OnAfterUpdate() {
  if (!agents_.empty() || mesh_) MoveAgents();
}

// Tiles are rebuilt before anyone moves, so that no corridor is followed over removed polygons.
// Separation needs the agents' new positions, and the transforms are written last to show the
// result of both.
void NavWorld::MoveAgents() {
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
  if (!mesh_) return;
  UpdateObstacles();
  if (!dirtyTiles_.empty()) {
    auto tiles = std::move(dirtyTiles_);
    // A moved-from container has an unspecified content, so it is emptied explicitly before new
    // marks arrive.
    dirtyTiles_.clear();
    for (auto& [x, y] : tiles) RebuildTile(x, y);
    AfterMeshChange();
  }
  const float dt = Time::deltaTime();
  auto agents = agents_;  // a copy: nothing here adds agents, but be safe
  for (auto& a : agents) {
    NavMeshAgent* p = a.get();
    if (!p || !p->isActiveAndEnabled()) continue;
    AgentState& s = p->state();
    Transform& t = *p->transform();
    if (!s.placed) {
      PlaceAgent(*p, t.position() - Vector3(0.0f, p->baseOffset(), 0.0f), true);
      if (!s.placed) continue;
    } else if (p->updatePosition() && s.hasWritten && (t.position() - s.written).sqrMagnitude() > 1e-8f) {
      // Moved from outside: the agent goes where its object was put.
      const bool going = s.hasPath || s.pending;
      // Clears hasPath, which is why going was read before. The destination is then sought again
      // from the new place.
      PlaceAgent(*p, t.position() - Vector3(0.0f, p->baseOffset(), 0.0f), true);
      if (!s.placed) continue;
      s.pending = going && s.requestedOnce;
    }
    if (s.pending) ResolvePath(*p);
    // At dt = 0, as while time stands still, paths are still resolved but no agent moves.
    if (dt > 0.0f) Move(*p, dt);
  }
  if (dt > 0.0f) SeparateAgents();
  for (auto& a : agents)
    if (NavMeshAgent* p = a.get(); p && p->isActiveAndEnabled() && p->state().placed) WriteTransform(*p, dt);
}

// ---- queries ------------------------------------------------------------------------------

const dtQueryFilter* NavWorld::Filter(int areaMask) {
  // One filter per mask, made on first use. setAreaCost empties the cache, so the returned pointer
  // must not be held across it.
  auto it = filters_.find(areaMask);
  if (it != filters_.end()) return &it->second;
  if (areaCosts_.empty())
    for (auto& area : NavigationSettings::areas()) areaCosts_.push_back(area.cost);
  dtQueryFilter f;
  // Polygon flags are 16 bits wide in Detour, so bits 0 to 15 of the mask count; -1 includes all
  // sixteen.
  f.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
  f.setExcludeFlags(0);
  for (size_t i = 0; i < areaCosts_.size(); ++i) f.setAreaCost(static_cast<int>(i), areaCosts_[i]);
  return &filters_.emplace(areaMask, f).first->second;
}

float NavWorld::areaCost(int area) {
  if (areaCosts_.empty())
    for (auto& a : NavigationSettings::areas()) areaCosts_.push_back(a.cost);
  if (area < 0 || static_cast<size_t>(area) >= areaCosts_.size()) return 1.0f;
  return areaCosts_[static_cast<size_t>(area)];
}

void NavWorld::setAreaCost(int area, float cost) {
  // Called for its side effect: it fills areaCosts_, which the range check needs.
  areaCost(0);
  if (area < 0 || static_cast<size_t>(area) >= areaCosts_.size()) {
    Debug::LogError("NavMesh.SetAreaCost: area " + std::to_string(area) + " does not exist");
    return;
  }
  // Detour estimates the rest of a way by its straight length, which must not exceed the real
  // cost; a factor below 1 would break that.
  areaCosts_[static_cast<size_t>(area)] = std::max(cost, 1.0f);
  // The cached filters hold copies of the old costs.
  filters_.clear();
}

bool NavWorld::Nearest(const Vector3& p, const Vector3& halfExtents, int areaMask, dtPolyRef* ref, Vector3* point) {
  *ref = 0;
  if (!query_) return false;
  Vector3 at;
  // Detour reports success even when the box holds no polygon and leaves the reference at 0, so
  // both are tested. point is written only on success.
  if (dtStatusFailed(query_->findNearestPoly(F(p), F(halfExtents), Filter(areaMask), ref, &at.x)) || *ref == 0)
    return false;
  if (point) *point = at;
  return true;
}

// Works on the mesh alone and touches no agent. False means that an end is off the mesh or the
// search failed, and out then has no corners; a partial path counts as success.
bool NavWorld::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& out) {
  out.ClearCorners();
  const Vector3 ext(1.0f, agentHeight_, 1.0f);
  dtPolyRef a = 0, b = 0;
  Vector3 pa, pb;
  if (!Nearest(from, ext, areaMask, &a, &pa) || !Nearest(to, ext, areaMask, &b, &pb)) return false;
  dtPolyRef path[kMaxPathPolys];
  int n = 0;
  if (dtStatusFailed(query_->findPath(a, b, F(pa), F(pb), Filter(areaMask), path, &n, kMaxPathPolys)) || n == 0)
    return false;
  const bool partial = path[n - 1] != b;
  // As in ResolvePath, the goal is pulled back onto the last polygon, so the corners end there.
  if (partial) query_->closestPointOnPoly(path[n - 1], F(pb), &pb.x, nullptr);
  float pts[kMaxStraight * 3];
  int np = 0;
  query_->findStraightPath(F(pa), F(pb), path, n, pts, nullptr, nullptr, &np, kMaxStraight);
  std::vector<Vector3> corners;
  for (int i = 0; i < np; ++i) corners.push_back(V(&pts[i * 3]));
  out.Set(std::move(corners), partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete);
  return true;
}

// True means that the way is blocked, not that it is clear. A start with no mesh nearby counts as
// blocked on the spot.
bool NavWorld::Raycast(const Vector3& from, const Vector3& to, int areaMask, NavMeshHit& hit) {
  hit = NavMeshHit{};
  dtPolyRef start = 0;
  Vector3 ps;
  if (!Nearest(from, Vector3(1.0f, agentHeight_, 1.0f), areaMask, &start, &ps)) {
    hit.set_position(from);
    hit.set_hit(true);
    return true;
  }
  float t = 0.0f, normal[3] = {0, 0, 0};
  dtPolyRef visited[kMaxPathPolys];
  int n = 0;
  query_->raycast(start, F(ps), F(to), Filter(areaMask), &t, normal, visited, &n, kMaxPathPolys);
  // t is the fraction of the way up to the wall, or the largest float when none is hit. At t =
  // 0.25 on a way of 8, the end lies 2 from the start.
  const bool blocked = t <= 1.0f;
  Vector3 end = blocked ? ps + (to - ps) * t : to;
  if (n > 0) {
    // The straight line does not follow the ground, so the height of the last polygon visited
    // replaces its y where Detour can give one.
    float h = end.y;
    if (dtStatusSucceed(query_->getPolyHeight(visited[n - 1], F(end), &h))) end.y = h;
    unsigned char area = 0;
    mesh_->getPolyArea(visited[n - 1], &area);
    // The mask is the single bit of the area at the end: area 2 gives 4.
    hit.set_mask(1 << area);
  }
  hit.set_position(end);
  hit.set_normal(V(normal));
  hit.set_distance((end - ps).magnitude());
  hit.set_hit(blocked);
  return blocked;
}

}  // namespace engine::nav_detail
