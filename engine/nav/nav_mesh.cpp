/*
 * Forwards navigation queries and changes to the NavWorld object and translates its answers into
 * hit and path objects. Queries that have a sensible answer without a world use Get and check for
 * null; SetAreaCost, Raycast, Build and RemoveAllNavMeshData go through Require instead. Area
 * names, and costs when no world exists, come from NavigationSettings.
 */
#include "engine/nav/nav_mesh.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_settings.h"

namespace engine {

// Starts at the second corner, so a path with fewer than two corners has length 0.
float NavMeshPath::length() const {
  float sum = 0.0f;
  for (size_t i = 1; i < corners_.size(); ++i) sum += Vector3::Distance(corners_[i - 1], corners_[i]);
  return sum;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  // Reset first, so that each early return leaves an infinite position and no stale data from an
  // earlier query.
  hit = NavMeshHit{};
  hit.set_position(Vector3::positiveInfinity());
  hit.set_distance(Mathf::Infinity);
  auto* nav = nav_detail::NavWorld::Get();
  // Written as a negated comparison so that NaN is rejected along with zero and negative
  // distances.
  if (!nav || !(maxDistance > 0.0f)) return false;
  dtPolyRef ref = 0;
  Vector3 at;
  // An infinite distance would make the search extents infinite, so a large finite reach replaces
  // it.
  const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  if (!nav->Nearest(sourcePosition, Vector3(reach, reach, reach), areaMask, &ref, &at)) return false;
  const float d = Vector3::Distance(sourcePosition, at);
  // The extents are given per axis, and a box corner lies about 1.73 times as far out as
  // maxDistance, so the true distance is checked again.
  if (d > maxDistance) return false;
  unsigned char area = 0;
  nav->mesh()->getPolyArea(ref, &area);
  hit.set_position(at);
  hit.set_normal(Vector3::up());
  hit.set_distance(d);
  // Turns the area index into a mask bit: area 3 gives 8.
  hit.set_mask(1 << area);
  hit.set_hit(true);
  return true;
}

int NavMesh::GetAreaFromName(const std::string& areaName) {
  const auto& areas = NavigationSettings::areas();
  for (size_t i = 0; i < areas.size(); ++i)
    if (areas[i].name == areaName) return static_cast<int>(i);
  return -1;
}

float NavMesh::GetAreaCost(int areaIndex) {
  auto* nav = nav_detail::NavWorld::Get();
  if (nav) return nav->areaCost(areaIndex);
  const auto& areas = NavigationSettings::areas();
  // An index outside the settings' list costs 1, the neutral multiplier.
  return areaIndex >= 0 && static_cast<size_t>(areaIndex) < areas.size() ? areas[static_cast<size_t>(areaIndex)].cost : 1.0f;
}

void NavMesh::SetAreaCost(int areaIndex, float cost) { nav_detail::NavWorld::Require().setAreaCost(areaIndex, cost); }

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
  auto* nav = nav_detail::NavWorld::Get();
  if (!nav) {
    // Also marks the path invalid, so a reused object does not keep its previous route.
    path.ClearCorners();
    return false;
  }
  return nav->CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int areaMask) {
  return nav_detail::NavWorld::Require().Raycast(sourcePosition, targetPosition, areaMask, hit);
}

bool NavMesh::Build() { return nav_detail::NavWorld::Require().Build(); }

void NavMesh::RemoveAllNavMeshData() { nav_detail::NavWorld::Require().Clear(); }

int NavMesh::polygonCount() {
  auto* nav = nav_detail::NavWorld::Get();
  return nav ? nav->polygonCount() : 0;
}

}  // namespace engine
