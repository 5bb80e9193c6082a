#include "engine/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine::nav_detail {

namespace {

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

bool Fail(std::string* error, const char* what) {
  if (error) *error = what;
  return false;
}

}  // namespace

TileBuilder::TileBuilder(const NavMeshBuildSettings& settings, const float* origin) : s_(settings) {
  for (int i = 0; i < 3; ++i) origin_[i] = origin[i];
  cs_ = s_.voxelSize;
  // Half the voxel size vertically keeps step heights and clearances within a few cm.
  ch_ = s_.voxelSize * 0.5f;
  tileWorld_ = static_cast<float>(s_.tileSize) * cs_;
  walkableHeight_ = static_cast<int>(std::ceil(s_.agentHeight / ch_));
  walkableClimb_ = static_cast<int>(std::floor(s_.agentClimb / ch_));
  walkableRadius_ = static_cast<int>(std::ceil(s_.agentRadius / cs_));
  border_ = walkableRadius_ + 3;
}

float TileBuilder::borderWorldSize() const { return static_cast<float>(border_) * cs_; }

void TileBuilder::TileBounds(int tx, int ty, float ymin, float ymax, float* bmin, float* bmax) const {
  bmin[0] = origin_[0] + static_cast<float>(tx) * tileWorld_;
  bmin[1] = ymin;
  bmin[2] = origin_[2] + static_cast<float>(ty) * tileWorld_;
  bmax[0] = bmin[0] + tileWorld_;
  bmax[1] = ymax;
  bmax[2] = bmin[2] + tileWorld_;
}

bool TileBuilder::Build(const Geometry& g, const std::vector<int>& triangles,
                        const std::vector<const CarveVolume*>& carves, int tx, int ty, unsigned char** data,
                        int* size, std::string* error) const {
  *data = nullptr;
  *size = 0;
  if (triangles.empty()) return true;

  rcConfig cfg{};
  cfg.cs = cs_;
  cfg.ch = ch_;
  cfg.walkableSlopeAngle = s_.agentSlope;
  cfg.walkableHeight = walkableHeight_;
  cfg.walkableClimb = walkableClimb_;
  cfg.walkableRadius = walkableRadius_;
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs_);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = static_cast<int>(s_.minRegionArea / (cs_ * cs_));
  cfg.mergeRegionArea = 20 * 20;  // cells; small regions merge into their neighbours
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s_.tileSize;
  cfg.borderSize = border_;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cs_ * 6.0f;
  cfg.detailSampleMaxError = ch_;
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
    rcVcross(n, e0, e1);
    const float len = std::sqrt(rcVdot(n, n));
    unsigned char area = RC_NULL_AREA;
    const unsigned char a = g.areas[static_cast<size_t>(t)];
    if (a != kBlockingTriangle && len > 0.0f && n[1] / len > walkableY) area = static_cast<unsigned char>(a + 1);
    tris.insert(tris.end(), idx, idx + 3);
    areas.push_back(area);
  }
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3), tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
    return Fail(error, "could not rasterise the triangles");

  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail(error, "could not compact the height field");
  // Carved before erosion, so the agent keeps its radius away from the obstacle too.
  for (const CarveVolume* c : carves)
    rcMarkConvexPolyArea(&ctx, c->outline.data(), static_cast<int>(c->outline.size() / 3), c->ymin, c->ymax,
                         RC_NULL_AREA, *chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail(error, "could not erode the walkable area");
  if (!rcBuildDistanceField(&ctx, *chf)) return Fail(error, "could not build the distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return Fail(error, "could not build the regions");

  RecastPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return Fail(error, "could not build the contours");
  if (cset->nconts == 0) return true;
  RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return Fail(error, "could not build the polygons");
  if (pmesh->npolys == 0) return true;
  RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return Fail(error, "could not build the height detail");

  // Recast areas are the area index plus one (0 is Recast's "nothing"); Detour keeps the
  // index itself, and a polygon's flags hold its area's bit for area masks.
  for (int i = 0; i < pmesh->npolys; ++i) {
    const int area = pmesh->areas[i] > 0 ? pmesh->areas[i] - 1 : 0;
    pmesh->areas[i] = static_cast<unsigned char>(area);
    pmesh->flags[i] = static_cast<unsigned short>(1u << area);
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s_.agentHeight;
  params.walkableRadius = s_.agentRadius;
  params.walkableClimb = s_.agentClimb;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, data, size)) return Fail(error, "could not make the tile data");
  return true;
}

}  // namespace engine::nav_detail
