#pragma once
// The engine's NavMesh: the navigation mesh of the loaded scenes and queries on it.
//
// What is baked. The mesh is built (on Recast) right after every scene load, before the
// scene's sceneLoaded listeners run, from the colliders of the loaded scenes that are
//   - on an active object marked static in scene data ("static": true, the engine's
//     Navigation Static flag), enabled, not triggers, not character controllers and not
//     part of a rigid body;
//   - not excluded by a NavMeshModifier (nav_mesh_modifier.h) with ignoreFromBuild.
// Up-facing surfaces no steeper than the agent's slope are walkable, in area 0
// ("Walkable") unless a NavMeshModifier overrides the area; everything else only blocks.
// Agent radius, height, step height, slope, voxel and tile size come from the project's
// navigation settings (navigation_settings.h). A world built in code calls Build itself.
// Carving NavMeshObstacles cut their shape out and rebuild only the tiles they touch.
//
// Areas are numbered 0..15 by the settings' list; a mask has bit i for area i, and
// AllAreas (-1) takes every area.
#include <string>
#include <vector>

#include "engine/math/vector3.h"

namespace engine {

class NavMeshHit {
 public:
  Vector3 position() const { return position_; }
  void set_position(const Vector3& v) { position_ = v; }
  Vector3 normal() const { return normal_; }
  void set_normal(const Vector3& v) { normal_ = v; }
  float distance() const { return distance_; }
  void set_distance(float d) { distance_ = d; }
  // The area mask bit of the polygon that was found.
  int mask() const { return mask_; }
  void set_mask(int m) { mask_ = m; }
  bool hit() const { return hit_; }
  void set_hit(bool h) { hit_ = h; }

 private:
  Vector3 position_, normal_;
  float distance_ = 0.0f;
  int mask_ = 0;
  bool hit_ = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
 public:
  // The path's turning points, start first and end last.
  const std::vector<Vector3>& corners() const { return corners_; }
  NavMeshPathStatus status() const { return status_; }
  void ClearCorners() {
    corners_.clear();
    status_ = NavMeshPathStatus::PathInvalid;
  }
  // Length along the corners.
  float length() const;

  // For the navigation layer.
  void Set(std::vector<Vector3> corners, NavMeshPathStatus status) {
    corners_ = std::move(corners);
    status_ = status;
  }

 private:
  std::vector<Vector3> corners_;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;

  // The nearest mesh point within maxDistance of the position, in the mask's areas.
  // Without one: false, and the hit's position is infinite.
  static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
  // The area's index (not a mask), or -1 for an unknown name.
  static int GetAreaFromName(const std::string& areaName);
  static float GetAreaCost(int areaIndex);
  static void SetAreaCost(int areaIndex, float cost);
  // The path between two points near the mesh; false when either is off the mesh or no
  // polygon path exists. A target that cannot be reached gives a partial path to the
  // nearest point that can.
  static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path);
  // Walks the mesh surface from source toward target; true (and the hit at the edge)
  // when an edge of the mesh is in the way.
  static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      int areaMask);

  // The runtime bake (what a NavMeshSurface's BuildNavMesh does): rebuilds the mesh from
  // the loaded scenes now and puts enabled agents on it. False, with an error logged,
  // when Recast fails; a world without walkable geometry gets an empty mesh.
  static bool Build();
  static void RemoveAllNavMeshData();
  // Polygons in the current mesh (0 without one); for tests and tools.
  static int polygonCount();
};

}  // namespace engine
