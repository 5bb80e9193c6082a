#pragma once
// Internal to engine/nav: the navigation service of one World. It owns the Detour mesh
// and query, bakes the mesh from the loaded scenes' static colliders, rebuilds the tiles
// that carving obstacles touch, and moves the agents in the frame (OnAfterUpdate).
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_obstacle.h"

namespace engine::nav_detail {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxStraight = 256;

struct AgentState {
  AgentState() { corridor.init(kMaxPathPolys); }
  dtPathCorridor corridor;
  bool registered = false;  // enabled on an active object, known to the service
  bool placed = false;      // on the mesh
  bool warned = false;      // the off-mesh warning was given
  bool pending = false;     // a destination waits for its path
  bool hasPath = false;
  bool arrived = false;     // standing on the end of the path
  bool stopped = false;     // isStopped
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  bool requestedOnce = false;
  Vector3 requested;
  Vector3 velocity;
  Vector3 steering;
  float remaining = 0.0f;
  Vector3 written;  // where the service last put the transform
  bool hasWritten = false;
};

class NavWorld final : public EngineService {
 public:
  explicit NavWorld(World& world);
  ~NavWorld() override;

  static NavWorld* Get();
  // Throws InvalidOperationException without a world.
  static NavWorld& Require();

  void OnAfterUpdate() override;
  // The frame's work; out of line, so a level without navigation pays only the check.
  [[gnu::noinline]] void MoveAgents();

  bool Build();
  void Clear();
  bool hasMesh() const { return mesh_ != nullptr; }
  int polygonCount() const;
  int version() const { return version_; }

  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  bool PlaceAgent(NavMeshAgent& agent, const Vector3& position, bool warn);
  // Whether a destination near `target` exists for this agent.
  bool DestinationReachable(const NavMeshAgent& agent, const Vector3& target);
  std::vector<Vector3> Corners(const NavMeshAgent& agent);

  // Bakes made in this run, and forgetting them (for measuring a bake from scratch).
  struct Bake;
  static int bakesMade();
  static void ForgetBakes();

  void AddObstacle(NavMeshObstacle& obstacle);
  void RemoveObstacle(NavMeshObstacle& obstacle);

  // Queries.
  const dtQueryFilter* Filter(int areaMask);
  bool Nearest(const Vector3& p, const Vector3& halfExtents, int areaMask, dtPolyRef* ref, Vector3* point);
  bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& out);
  bool Raycast(const Vector3& from, const Vector3& to, int areaMask, NavMeshHit& hit);
  float areaCost(int area);
  void setAreaCost(int area, float cost);
  dtNavMeshQuery* query() const { return query_.get(); }
  dtNavMesh* mesh() const { return mesh_.get(); }

 private:
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  };
  struct ObstacleEntry {
    Ref<NavMeshObstacle> obstacle;
    bool applied = false;
    bool moving = false;
    CarveVolume volume;
    Vector3 appliedPosition, appliedScale, appliedShape;
    Quaternion appliedRotation;
    Vector3 lastPosition;
    Quaternion lastRotation;
    double stillSince = 0.0;
  };

  void CollectGeometry(Geometry& g) const;
  static std::shared_ptr<const Bake> BakeFor(Geometry geometry, const NavMeshBuildSettings& settings, bool* ok);
  CarveVolume VolumeOf(const NavMeshObstacle& o) const;
  void MarkDirty(const CarveVolume& v);
  void UpdateObstacles();
  bool RebuildTile(int tx, int ty);
  void AfterMeshChange();
  bool ResolvePath(NavMeshAgent& agent);
  void Move(NavMeshAgent& agent, float dt);
  void SeparateAgents();
  void WriteTransform(NavMeshAgent& agent, float dt);
  float ComputeRemaining(const NavMeshAgent& agent);
  Vector3 PlaceExtents(const NavMeshAgent& agent) const;

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<TileBuilder> builder_;
  std::shared_ptr<const Bake> bake_;
  int tilesX_ = 0, tilesY_ = 0;
  std::set<std::pair<int, int>> dirtyTiles_;
  std::vector<Ref<NavMeshAgent>> agents_;
  std::vector<ObstacleEntry> obstacles_;
  std::map<int, dtQueryFilter> filters_;
  std::vector<float> areaCosts_;
  float agentRadius_ = 0.5f;
  float agentHeight_ = 2.0f;
  int version_ = 0;
};

}  // namespace engine::nav_detail
