#pragma once
// Internal to engine/nav: turns baked triangles into Detour tiles with Recast. Each tile's
// walkable surface is kept as tile cache layers (eroded height layers, one per storey);
// a carving obstacle is cut out of the layers of the tiles it touches and only those are
// rebuilt, without rasterising anything again.
#include <cstdint>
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
  std::vector<float> outline;  // x, y, z per corner (y unused), convex, counter-clockwise
  float ymin = 0, ymax = 0;
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
};

// One storey of one tile: its packed layer and the Detour tile it gives uncarved.
struct TileLayer {
  int tx = 0, ty = 0, layer = 0;
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  std::vector<unsigned char> packed;  // tile cache layer data
  std::vector<unsigned char> tile;    // Detour tile data; empty when nothing is walkable
};

// The grid a bake uses: the cell size and the tile side in cells.
struct BakeGrid {
  float cellSize = 0.0f;
  int tileCells = 0;
};

class TileBuilder {
 public:
  TileBuilder(const NavMeshBuildSettings& settings, const BakeGrid& grid, const float* origin);

  // The grid for geometry of this extent: the settings' voxel, coarsened on a large level
  // only as far as the agent radius stays a whole number (two at least) of cells, and
  // tiles no larger than the level.
  static BakeGrid ChooseGrid(const NavMeshBuildSettings& settings, const float* bmin, const float* bmax);

  float cellSize() const { return cs_; }
  float tileWorldSize() const { return tileWorld_; }
  // How far geometry around a tile takes part in its build (the border Recast needs).
  float borderWorldSize() const;
  // How far past its outline an obstacle removes walkable cells.
  float carveReach() const;
  // The tile's bounds in world space, without the border.
  void TileBounds(int tx, int ty, float ymin, float ymax, float* bmin, float* bmax) const;

  // Rasterises the tile's triangles into its layers (none when nothing is walkable).
  // False only when Recast failed; `error` says where.
  bool BuildLayers(const Geometry& geometry, const std::vector<int>& triangles, int tx, int ty,
                   std::vector<TileLayer>* out, std::string* error) const;
  // Detour tile data for a layer with the volumes cut out (owned by the caller, free with
  // dtFree), or null with `size` 0 when nothing walkable is left.
  bool BuildCarved(const TileLayer& layer, const std::vector<const CarveVolume*>& carves, unsigned char** data,
                   int* size, std::string* error) const;

 private:
  NavMeshBuildSettings s_;
  float origin_[3];
  float cs_, ch_, tileWorld_;
  int tileCells_;
  int walkableHeight_, walkableClimb_, walkableRadius_, border_;
};

}  // namespace engine::nav_detail
