/*
 * Enters an obstacle in the current world's navigation service when it is enabled and takes it out
 * when disabled; the service carves later, in its own update.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include "engine/data/declare.h"
#include "engine/nav/nav_world.h"

namespace engine {

NavMeshObstacle::~NavMeshObstacle() = default;

void NavMeshObstacle::LifecycleEnable() {
  // Without a current world or a navigation service nothing is tracked, and enabling the obstacle
  // has no effect.
  if (auto* nav = nav_detail::NavWorld::Get()) nav->AddObstacle(*this);
}

void NavMeshObstacle::LifecycleDisable() {
  if (auto* nav = nav_detail::NavWorld::Get()) nav->RemoveObstacle(*this);
}

void NavMeshObstacle::Declare(Declaration<NavMeshObstacle>& d) {
  d.Field("shape", &NavMeshObstacle::shape_)
      .Field("center", &NavMeshObstacle::center_)
      .Field("size", &NavMeshObstacle::size_)
      .Field("radius", &NavMeshObstacle::radius_)
      .Field("height", &NavMeshObstacle::height_)
      .Field("carving", &NavMeshObstacle::carving_)
      .Field("carveOnlyStationary", &NavMeshObstacle::carveOnlyStationary_)
      .Field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold_)
      .Field("carvingTimeToStationary", &NavMeshObstacle::carvingTimeToStationary_);
}

ENGINE_REGISTER(NavMeshObstacle)

}  // namespace engine
