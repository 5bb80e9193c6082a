/*
 * Turns the triangles of a tile into Detour tile data in two stages. BuildLayers rasterises them,
 * filters and erodes the walkable surface, packs each height layer and calls BuildCarved without
 * volumes for the plain tile. BuildCarved starts from the packed bytes alone, so it can run again
 * whenever obstacles change. ChooseGrid comes before both, since the constructor derives from its
 * grid the cell sizes, agent measures and border that the two stages must share. Failures come
 * back as false with a text set through Fail.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine::nav_detail {

namespace {

// Sole owner of a Recast object, so that every early return in BuildLayers frees it. Copying is
// deleted because two owners would free it twice, and a failed allocation shows through operator
// bool.
template <class T, void (*Free)(T*)>
struct RecastPtr {
  T* p;
  explicit RecastPtr(T* ptr) : p(ptr) {}
  ~RecastPtr() { Free(p); }
  RecastPtr(const RecastPtr&) = delete;
  RecastPtr& operator=(const RecastPtr&) = delete;
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
  explicit operator bool() const { return p != nullptr; }
};

// Returns false so that a caller can report and leave in one statement; `error` may be null when
// nobody wants the text.
bool Fail(std::string* error, const char* what) {
  if (error) *error = what;
  return false;
}

// Layers are kept as they are: they are small, and a carve then unpacks them with a copy.
struct PlainPacking final : dtTileCacheCompressor {
  // A plain copy never grows, so the input size is also the worst case.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    // Refuses a buffer that is too small instead of copying part of a layer.
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// The layer's width and height are bytes.
constexpr int kMaxTileCells = 252;
// Past this many cells across, a level gets a coarser cell where the radius allows.
constexpr float kMaxCellsAcross = 128.0f;

// Frees the working data of one BuildCarved call on every way out. The pointers start null, so a
// return halfway through frees just what was made by then.
struct TileCacheFree {
  dtTileCacheAlloc* alloc;
  dtTileCacheLayer* layer = nullptr;
  dtTileCacheContourSet* contours = nullptr;
  dtTileCachePolyMesh* mesh = nullptr;
  ~TileCacheFree() {
    dtFreeTileCacheLayer(alloc, layer);
    dtFreeTileCacheContourSet(alloc, contours);
    dtFreeTileCachePolyMesh(alloc, mesh);
  }
};

// Projects the point onto the segment and clamps to its ends. For the point (5, 1) and a segment
// from (0, 0) to (4, 0), t is 20 / 16 = 1.25, clamped to 1, and the result is 1 + 1 = 2. A segment
// of no length counts as its first end.
float SegmentDistanceSq(float px, float pz, float ax, float az, float bx, float bz) {
  const float dx = bx - ax, dz = bz - az;
  const float len = dx * dx + dz * dz;
  float t = len > 0.0f ? ((px - ax) * dx + (pz - az) * dz) / len : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = ax + dx * t - px, ez = az + dz * t - pz;
  return ex * ex + ez * ez;
}

// Whether the point is inside the convex outline or within `reach` of it.
bool NearOutline(const std::vector<float>& o, float px, float pz, float reach) {
  const size_t n = o.size() / 3;
  if (n == 0) return false;
  // Fewer than three corners enclose nothing, so then the distance alone decides.
  bool inside = n >= 3;
  float best = std::numeric_limits<float>::max();
  // j trails i and starts at the last corner, so the closing edge is tested as well.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float ax = o[j * 3], az = o[j * 3 + 2], bx = o[i * 3], bz = o[i * 3 + 2];
    // A negative cross product puts the point to the right of the edge, which is outside for a
    // counter-clockwise outline. With a clockwise one the interior would fail this test and only a
    // band along the edges would match.
    if ((bx - ax) * (pz - az) - (bz - az) * (px - ax) < 0.0f) inside = false;
    best = std::min(best, SegmentDistanceSq(px, pz, ax, az, bx, bz));
  }
  return inside || best <= reach * reach;
}

// Walkable islands of fewer than `minCells` cells that stay clear of the tile's border
// are dropped; an island reaching the border may go on in the next tile.
void DropSmallIslands(rcCompactHeightfield& chf, int border, int minCells) {
  // An island has at least one cell, so a limit of one or less can drop nothing.
  if (minCells <= 1) return;
  const int w = chf.width, h = chf.height;
  std::vector<unsigned char> seen(static_cast<size_t>(chf.spanCount), 0);
  std::vector<int> island, stack;
  // A compact span does not know its column, so this maps each span index back to x + y * w for
  // the fill below.
  std::vector<int> cellOf(static_cast<size_t>(chf.spanCount));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const rcCompactCell& c = chf.cells[x + y * w];
      for (int i = static_cast<int>(c.index), n = static_cast<int>(c.index + c.count); i < n; ++i) cellOf[static_cast<size_t>(i)] = x + y * w;
    }
  for (int start = 0; start < chf.spanCount; ++start) {
    if (seen[static_cast<size_t>(start)] || chf.areas[start] == RC_NULL_AREA) continue;
    const unsigned char area = chf.areas[start];
    island.clear();
    stack.assign(1, start);
    // Marked when pushed, not when popped, so no span gets onto the stack twice.
    seen[static_cast<size_t>(start)] = 1;
    bool reachesBorder = false;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      island.push_back(i);
      const int x = cellOf[static_cast<size_t>(i)] % w, y = cellOf[static_cast<size_t>(i)] / w;
      // With a border of 6 and a width of 113, columns 0 to 5 and 107 to 112 count as border.
      if (x < border || y < border || x >= w - border || y >= h - border) reachesBorder = true;
      const rcCompactSpan& s = chf.spans[i];
      for (int dir = 0; dir < 4; ++dir) {
        const int con = rcGetCon(s, dir);
        if (con == RC_NOT_CONNECTED) continue;
        const int ax = x + rcGetDirOffsetX(dir), ay = y + rcGetDirOffsetY(dir);
        // The connection is a position within the neighbour column's own spans, so that column's
        // first index is added to it.
        const int ai = static_cast<int>(chf.cells[ax + ay * w].index) + con;
        // Another area type ends the island here; such a span stays unseen and starts an island of
        // its own later.
        if (seen[static_cast<size_t>(ai)] || chf.areas[ai] != area) continue;
        seen[static_cast<size_t>(ai)] = 1;
        stack.push_back(ai);
      }
    }
    if (!reachesBorder && static_cast<int>(island.size()) < minCells)
      for (int i : island) chf.areas[i] = RC_NULL_AREA;
  }
}

}  // namespace

TileBuilder::TileBuilder(const NavMeshBuildSettings& settings, const BakeGrid& grid, const float* origin)
    : s_(settings) {
  for (int i = 0; i < 3; ++i) origin_[i] = origin[i];
  cs_ = grid.cellSize;
  // Half the cell size vertically keeps step heights and clearances within a few cm.
  ch_ = cs_ * 0.5f;
  tileCells_ = grid.tileCells;
  tileWorld_ = static_cast<float>(tileCells_) * cs_;
  // Height and radius round up and climb rounds down, so the grid never grants the agent more than
  // its settings do. With cells of 0.25 and thus 0.125 vertically, a height of 1.8 gives 15, a
  // climb of 0.4 gives 3 and a radius of 0.6 gives 3.
  walkableHeight_ = static_cast<int>(std::ceil(s_.agentHeight / ch_));
  walkableClimb_ = static_cast<int>(std::floor(s_.agentClimb / ch_));
  walkableRadius_ = static_cast<int>(std::ceil(s_.agentRadius / cs_));
  // Erosion at the tile's edge depends on cells up to a radius beyond it, so the border must be at
  // least that wide.
  border_ = walkableRadius_ + 3;
}

BakeGrid TileBuilder::ChooseGrid(const NavMeshBuildSettings& s, const float* bmin, const float* bmax) {
  // The longer horizontal side, and 0 when the bounds are inverted; the cell count below is then
  // still at least one.
  const float extent = std::max({bmax[0] - bmin[0], bmax[2] - bmin[2], 0.0f});
  BakeGrid g;
  g.cellSize = s.voxelSize;
  // Coarser cells are radius / k: the agent's clearance stays whole cells, never under two.
  if (extent / g.cellSize > kMaxCellsAcross && s.voxelSize * 2.0f < s.agentRadius) {
    // The small addend keeps a ratio that is whole but for rounding from dropping by one. With a
    // voxel of 0.1, a radius of 0.5 and an extent of 20, k starts at 5 (200 cells), passes 4 (160)
    // and stops at 3 (120), giving cells of about 0.167.
    int k = static_cast<int>(std::floor(s.agentRadius / s.voxelSize + 1e-3f));
    while (k > 2 && extent / (s.agentRadius / static_cast<float>(k)) > kMaxCellsAcross) --k;
    // Because of that addend radius / k can fall just under the voxel, so the voxel stays the
    // lower limit.
    g.cellSize = std::max(s.voxelSize, s.agentRadius / static_cast<float>(k));
  }
  // As few tiles as the tile size allows, evened out so that none reaches far past the level.
  const int cells = std::max(1, static_cast<int>(std::ceil(extent / g.cellSize)));
  // The upper limit keeps a layer's sides within a byte, and the lower one keeps `most` above the
  // 8 used in the clamp below.
  const int most = std::clamp(s.tileSize, 16, kMaxTileCells);
  const int tiles = (cells + most - 1) / most;
  // Rounds up and adds a spare cell. For 300 cells and a limit of 128 there are 3 tiles of 302 / 3
  // + 1 = 101 cells, which cover 303.
  g.tileCells = std::clamp((cells + tiles - 1) / tiles + 1, 8, most);
  return g;
}

float TileBuilder::borderWorldSize() const { return static_cast<float>(border_) * cs_; }

// Uses the rounded-up radius, the same clearance that erosion leaves along walls, so carved edges
// match baked ones.
float TileBuilder::carveReach() const { return static_cast<float>(walkableRadius_) * cs_; }

void TileBuilder::TileBounds(int tx, int ty, float ymin, float ymax, float* bmin, float* bmax) const {
  bmin[0] = origin_[0] + static_cast<float>(tx) * tileWorld_;
  bmin[1] = ymin;
  bmin[2] = origin_[2] + static_cast<float>(ty) * tileWorld_;
  bmax[0] = bmin[0] + tileWorld_;
  bmax[1] = ymax;
  bmax[2] = bmin[2] + tileWorld_;
}

// `triangles` holds indices into the geometry and should take in those touching the border, not
// just the tile itself. On failure `out` may already hold layers finished before it.
bool TileBuilder::BuildLayers(const Geometry& g, const std::vector<int>& triangles, int tx, int ty,
                              std::vector<TileLayer>* out, std::string* error) const {
  if (triangles.empty()) return true;

  rcConfig cfg{};
  cfg.cs = cs_;
  cfg.ch = ch_;
  cfg.walkableSlopeAngle = s_.agentSlope;
  cfg.walkableHeight = walkableHeight_;
  cfg.walkableClimb = walkableClimb_;
  cfg.walkableRadius = walkableRadius_;
  cfg.tileSize = tileCells_;
  cfg.borderSize = border_;
  // The border is added on both sides, so a tile of 101 cells with a border of 6 is rasterised 113
  // wide. The bounds below grow by the same amount to keep cells and world positions in step.
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  float tbmin[3], tbmax[3];
  TileBounds(tx, ty, g.bmin[1], g.bmax[1], tbmin, tbmax);
  rcVcopy(cfg.bmin, tbmin);
  rcVcopy(cfg.bmax, tbmax);
  cfg.bmin[0] -= static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[2] -= static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] += static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[2] += static_cast<float>(cfg.borderSize) * cfg.cs;

  rcContext ctx(false);
  RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail(error, "could not make the height field");

  // Walkable: up-facing, no steeper than the agent's slope, and not marked as blocking.
  const float walkableY = std::cos(s_.agentSlope / 180.0f * RC_PI);
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(triangles.size() * 3);
  areas.reserve(triangles.size());
  for (int t : triangles) {
    const int* idx = &g.tris[static_cast<size_t>(t) * 3];
    const float* v0 = &g.verts[static_cast<size_t>(idx[0]) * 3];
    const float* v1 = &g.verts[static_cast<size_t>(idx[1]) * 3];
    const float* v2 = &g.verts[static_cast<size_t>(idx[2]) * 3];
    float e0[3], e1[3], n[3];
    rcVsub(e0, v1, v0);
    rcVsub(e1, v2, v0);
    // The normal follows the winding of the vertices, so a floor has to be wound to face up to
    // count as walkable.
    rcVcross(n, e0, e1);
    const float len = std::sqrt(rcVdot(n, n));
    unsigned char area = RC_NULL_AREA;
    const unsigned char a = g.areas[static_cast<size_t>(t)];
    // Stored one higher because 0 means nothing walkable to Recast, so area 0 becomes 1. The
    // length test keeps a triangle without area from dividing by zero.
    if (a != kBlockingTriangle && len > 0.0f && n[1] / len > walkableY) area = static_cast<unsigned char>(a + 1);
    // Added whatever its area, because an unwalkable triangle must still fill space and block the
    // surface around it.
    tris.insert(tris.end(), idx, idx + 3);
    areas.push_back(area);
  }
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3), tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
    return Fail(error, "could not rasterise the triangles");

  // This filter makes small steps above walkable ground walkable again, so it goes first; run
  // after the next two, it could bring back spans they had removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail(error, "could not compact the height field");
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail(error, "could not erode the walkable area");
  // Done after erosion, so an island is measured by what the agent can really stand on, and before
  // the layers are cut, so dropped spans reach none. A minimum area of 2 with cells of 0.25 is 32
  // cells.
  DropSmallIslands(*chf, cfg.borderSize, static_cast<int>(s_.minRegionArea / (cs_ * cs_)));
  RecastPtr<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet> lset(rcAllocHeightfieldLayerSet());
  if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset))
    return Fail(error, "could not build the height layers");

  PlainPacking packing;
  for (int i = 0; i < lset->nlayers; ++i) {
    const rcHeightfieldLayer& l = lset->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    header.ty = ty;
    // Storeys of one tile share tx and ty, and this index tells them apart.
    header.tlayer = i;
    rcVcopy(header.bmin, l.bmin);
    rcVcopy(header.bmax, l.bmax);
    header.width = static_cast<unsigned char>(l.width);
    header.height = static_cast<unsigned char>(l.height);
    header.minx = static_cast<unsigned char>(l.minx);
    header.maxx = static_cast<unsigned char>(l.maxx);
    header.miny = static_cast<unsigned char>(l.miny);
    header.maxy = static_cast<unsigned char>(l.maxy);
    header.hmin = static_cast<unsigned short>(l.hmin);
    header.hmax = static_cast<unsigned short>(l.hmax);
    unsigned char* packed = nullptr;
    int packedSize = 0;
    if (dtStatusFailed(dtBuildTileCacheLayer(&packing, &header, l.heights, l.areas, l.cons, &packed, &packedSize)))
      return Fail(error, "could not pack a height layer");
    TileLayer layer;
    layer.tx = tx;
    layer.ty = ty;
    layer.layer = i;
    rcVcopy(layer.bmin, l.bmin);
    rcVcopy(layer.bmax, l.bmax);
    // The packed buffer comes from Detour's allocator, so its bytes are copied into the layer and
    // it is then released with dtFree.
    layer.packed.assign(packed, packed + packedSize);
    dtFree(packed);
    unsigned char* data = nullptr;
    int size = 0;
    // No volumes gives the uncarved tile. Null data is not an error: the layer is kept with an
    // empty `tile`.
    if (!BuildCarved(layer, {}, &data, &size, error)) return false;
    if (data) {
      layer.tile.assign(data, data + size);
      dtFree(data);
    }
    out->push_back(std::move(layer));
  }
  return true;
}

// Unpacks a fresh copy on each call and leaves `tile` untouched, so cuts never add up: to take an
// obstacle away, build again without it. The outputs are cleared before anything can fail.
bool TileBuilder::BuildCarved(const TileLayer& tile, const std::vector<const CarveVolume*>& carves,
                            unsigned char** data, int* size, std::string* error) const {
  *data = nullptr;
  *size = 0;
  PlainPacking packing;
  dtTileCacheAlloc alloc;
  // Declared after `alloc` so that it is destroyed first, as its destructor still needs the
  // allocator.
  TileCacheFree f{&alloc};
  // Unpacking only reads the packed bytes.
  if (dtStatusFailed(dtDecompressTileCacheLayer(&alloc, &packing, const_cast<unsigned char*>(tile.packed.data()),
                                                static_cast<int>(tile.packed.size()), &f.layer)))
    return Fail(error, "could not unpack a height layer");
  dtTileCacheLayer& layer = *f.layer;
  const dtTileCacheLayerHeader& h = *layer.header;

  // Carved cells are those whose floor is within the volume's heights and whose centre is
  // inside its outline or within the agent's clearance of it.
  const float reach = carveReach();
  for (const CarveVolume* c : carves) {
    // The cells that the volume, grown by `reach`, can touch. For a layer starting at 10, cells of
    // 0.25, a reach of 0.75 and a volume from 11 to 12, x runs from 1 to 11. A volume wholly
    // beside the layer gives an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor((c->bmin[0] - reach - h.bmin[0]) / cs_)));
    const int x1 = std::min(h.width - 1, static_cast<int>(std::floor((c->bmax[0] + reach - h.bmin[0]) / cs_)));
    const int z0 = std::max(0, static_cast<int>(std::floor((c->bmin[2] - reach - h.bmin[2]) / cs_)));
    const int z1 = std::min(h.height - 1, static_cast<int>(std::floor((c->bmax[2] + reach - h.bmin[2]) / cs_)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const int i = x + z * h.width;
        if (layer.areas[i] == DT_TILECACHE_NULL_AREA) continue;
        // Heights count from the layer's own floor in steps of ch_: a floor at 2, a height of 8
        // and steps of 0.125 give 3.
        const float y = h.bmin[1] + static_cast<float>(layer.heights[i]) * ch_;
        if (y < c->ymin || y > c->ymax) continue;
        const float px = h.bmin[0] + (static_cast<float>(x) + 0.5f) * cs_;
        const float pz = h.bmin[2] + (static_cast<float>(z) + 0.5f) * cs_;
        if (NearOutline(c->outline, px, pz, reach)) layer.areas[i] = DT_TILECACHE_NULL_AREA;
      }
  }

  // Regions, contours and polygons each build on the step before, so all cutting has to be
  // finished by here; null cells join no region.
  if (dtStatusFailed(dtBuildTileCacheRegions(&alloc, layer, walkableClimb_)))
    return Fail(error, "could not build the regions");
  f.contours = dtAllocTileCacheContourSet(&alloc);
  if (!f.contours || dtStatusFailed(dtBuildTileCacheContours(&alloc, layer, walkableClimb_, 1.3f, *f.contours)))
    return Fail(error, "could not build the contours");
  f.mesh = dtAllocTileCachePolyMesh(&alloc);
  if (!f.mesh || dtStatusFailed(dtBuildTileCachePolyMesh(&alloc, *f.contours, *f.mesh)))
    return Fail(error, "could not build the polygons");
  dtTileCachePolyMesh& pmesh = *f.mesh;
  // Having nothing left to walk on is a valid result, and dtCreateNavMeshData would fail on zero
  // polygons, so this returns before it with null data.
  if (pmesh.npolys == 0) return true;

  // Recast areas are the area index plus one (0 is Recast's "nothing"); Detour keeps the
  // index itself, and a polygon's flags hold its area's bit for area masks.
  for (int i = 0; i < pmesh.npolys; ++i) {
    const int area = pmesh.areas[i] > 0 ? pmesh.areas[i] - 1 : 0;
    pmesh.areas[i] = static_cast<unsigned char>(area);
    // A stored area of 3 becomes index 2 and flag 4. The flags have 16 bits, so only indices below
    // 16 have a bit for a mask to match.
    pmesh.flags[i] = static_cast<unsigned short>(1u << area);
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh.verts;
  params.vertCount = pmesh.nverts;
  params.polys = pmesh.polys;
  params.polyAreas = pmesh.areas;
  params.polyFlags = pmesh.flags;
  params.polyCount = pmesh.npolys;
  params.nvp = pmesh.nvp;
  // Detour takes these three in world units, so the settings are passed rather than the cell
  // counts used for rasterising.
  params.walkableHeight = s_.agentHeight;
  params.walkableRadius = s_.agentRadius;
  params.walkableClimb = s_.agentClimb;
  // Taken from the packed header, so a carved tile gets the same grid place and storey as the
  // uncarved one.
  params.tileX = h.tx;
  params.tileY = h.ty;
  params.tileLayer = h.tlayer;
  rcVcopy(params.bmin, h.bmin);
  rcVcopy(params.bmax, h.bmax);
  params.cs = cs_;
  params.ch = ch_;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, data, size)) return Fail(error, "could not make the tile data");
  return true;
}

}  // namespace engine::nav_detail
