#pragma once
// Internal to engine/nav: turns baked triangles into Detour tiles with Recast, one tile
// at a time, so that a carving obstacle costs a rebuild of the tiles it touches only.
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/navigation_settings.h"

namespace engine::nav_detail {

// Area value of a triangle that only blocks (never walked on).
constexpr unsigned char kBlockingTriangle = 0xff;

struct Geometry {
  std::vector<float> verts;           // x, y, z per vertex, world space
  std::vector<int> tris;              // three vertex indices per triangle
  std::vector<unsigned char> areas;   // per triangle: area index, or kBlockingTriangle
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  int triangleCount() const { return static_cast<int>(tris.size() / 3); }
};

// A prism cut out of the mesh: a convex outline in the xz plane between two heights.
struct CarveVolume {
  std::vector<float> outline;  // x, y, z per corner (y unused), convex
  float ymin = 0, ymax = 0;
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
};

class TileBuilder {
 public:
  TileBuilder(const NavMeshBuildSettings& settings, const float* origin);

  float tileWorldSize() const { return tileWorld_; }
  // How far geometry around a tile takes part in its build (the border Recast needs).
  float borderWorldSize() const;
  // The tile's bounds in world space, without the border.
  void TileBounds(int tx, int ty, float ymin, float ymax, float* bmin, float* bmax) const;

  // Detour tile data (owned by the caller, free with dtFree), or null with `size` 0 when
  // the tile has no walkable polygon. False only when Recast failed; `error` says where.
  bool Build(const Geometry& geometry, const std::vector<int>& triangles,
             const std::vector<const CarveVolume*>& carves, int tx, int ty, unsigned char** data, int* size,
             std::string* error) const;

 private:
  NavMeshBuildSettings s_;
  float origin_[3];
  float cs_, ch_, tileWorld_;
  int walkableHeight_, walkableClimb_, walkableRadius_, border_;
};

}  // namespace engine::nav_detail
