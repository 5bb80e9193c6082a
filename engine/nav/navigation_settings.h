#pragma once
// The project's navigation settings, from <data root>/project/navigation.json:
//
//   { "agent": { "radius": 0.5, "height": 2.0, "stepHeight": 0.75, "maxSlope": 45 },
//     "voxelSize": 0.1666667, "tileSize": 64, "minRegionArea": 2,
//     "areas": [ { "name": "Walkable", "cost": 1 }, { "name": "Not Walkable", "cost": 1 },
//                { "name": "Jump", "cost": 2 }, { "name": "Water", "cost": 5 } ] }
//
// Every key is optional. Areas are numbered by their place in the list (at most 16, so
// that an area mask fits the mesh's polygon flags); without a list the three built-in
// areas exist. Area 1 is never walked on: geometry given it only blocks. A missing file
// gives the defaults; a malformed one is logged and read as missing. The file is read
// once per world, on first use.
#include <string>
#include <vector>

#include "engine/data/field_codec.h"

namespace engine {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.75f;  // step height
  float agentSlope = 45.0f;  // degrees
  float voxelSize = 0.5f / 3.0f;
  int tileSize = 64;          // voxels per tile side
  float minRegionArea = 2.0f;  // square metres; smaller islands are dropped

  bool operator==(const NavMeshBuildSettings&) const = default;
};

struct NavMeshArea {
  std::string name;
  float cost = 1.0f;
};

class NavigationSettings {
 public:
  static constexpr int kMaxAreas = 16;
  static constexpr int kNotWalkable = 1;

  static const NavMeshBuildSettings& build();
  static const std::vector<NavMeshArea>& areas();
  // Reads the settings file now (tests point Resources at a folder, then call this).
  static void Reload();
  // Replaces the settings from a document; false (and the defaults) with `error` set
  // when it is malformed.
  static bool LoadFromJson(const Json& doc, std::string* error);
  // Sets values directly, for code-built worlds and tests.
  static void Set(const NavMeshBuildSettings& build, std::vector<NavMeshArea> areas);
};

}  // namespace engine
