#pragma once
// The engine's NavMeshObstacle. Only carving is modelled: while enabled on an active
// object with `carving` set, its box or upright capsule (in the object's space, scaled)
// is cut out of the navigation mesh, widened by the agent radius, at the agents' update
// of the frame. Moving it more than carvingMoveThreshold re-carves; with
// carveOnlyStationary the carving is lifted while it moves and comes back once it has
// stood still for carvingTimeToStationary seconds. A non-carving obstacle has no effect.
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace engine {

template <class C>
class Declaration;

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };

class NavMeshObstacle : public Behaviour {
  ENGINE_OBJECT(NavMeshObstacle, Behaviour)

 public:
  ~NavMeshObstacle() override;

  NavMeshObstacleShape shape() const { return shape_; }
  void set_shape(NavMeshObstacleShape s) { shape_ = s; }
  Vector3 center() const { return center_; }
  void set_center(const Vector3& v) { center_ = v; }
  Vector3 size() const { return size_; }
  void set_size(const Vector3& v) { size_ = v; }
  float radius() const { return radius_; }
  void set_radius(float v) { radius_ = v; }
  float height() const { return height_; }
  void set_height(float v) { height_ = v; }
  bool carving() const { return carving_; }
  void set_carving(bool v) { carving_ = v; }
  bool carveOnlyStationary() const { return carveOnlyStationary_; }
  void set_carveOnlyStationary(bool v) { carveOnlyStationary_ = v; }
  float carvingMoveThreshold() const { return carvingMoveThreshold_; }
  void set_carvingMoveThreshold(float v) { carvingMoveThreshold_ = v; }
  float carvingTimeToStationary() const { return carvingTimeToStationary_; }
  void set_carvingTimeToStationary(float v) { carvingTimeToStationary_ = v; }

  static void Declare(Declaration<NavMeshObstacle>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;

 private:
  NavMeshObstacleShape shape_ = NavMeshObstacleShape::Box;
  Vector3 center_ = Vector3::zero();
  Vector3 size_ = Vector3::one();
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool carving_ = false;
  bool carveOnlyStationary_ = true;
  float carvingMoveThreshold_ = 0.1f;
  float carvingTimeToStationary_ = 0.5f;
};

}  // namespace engine
