#pragma once
// The engine's NavMeshAgent: moves its object along paths on the navigation mesh.
//
// When things happen. SetDestination only records the request: pathPending is true
// until the agents' update of the frame (after Update, coroutines and delayed calls,
// before LateUpdate) finds the path, and the agent starts moving in that same update.
// While a path is pending remainingDistance is infinite (unknown).
//
// Moving. The agent heads for the next corner of its path at up to `speed`, changing
// its velocity by at most `acceleration` per second. It stops when its remaining
// distance is at most stoppingDistance: with autoBraking it slows down so as to stop
// there, without it it keeps its speed until then and brakes after. It never passes the
// end of its path: reaching the end it stands on it and remainingDistance reads 0. The
// path is kept after arrival (hasPath stays true) until ResetPath, Warp, a new
// destination or disabling. With updateRotation it turns toward the direction it moves
// in at up to angularSpeed degrees per second; with updatePosition its transform
// follows it (baseOffset above the mesh), and moving the transform from outside puts
// the agent there. isStopped brakes it to a halt on its path; clearing it goes on.
// Agents keep apart by their radii unless their avoidance type is NoObstacleAvoidance
// (a push-out, not the engine's predictive avoidance); non-carving obstacles are not
// avoided.
//
// On and off the mesh. An agent is placed on the mesh when it is enabled (or when the
// mesh is built) at the nearest point within about a metre sideways and its height
// vertically; otherwise it warns once and is off the mesh (isOnNavMesh false) until a
// Warp or a new mesh places it. SetDestination, ResetPath, isStopped and
// remainingDistance on an agent that is disabled, inactive or off the mesh log the
// engine's error and do nothing (SetDestination returns false, remainingDistance is
// infinite). Disabling the agent drops its path and clears isStopped.
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

template <class C>
class Declaration;

namespace nav_detail {
struct AgentState;
class NavWorld;
}  // namespace nav_detail

enum class ObstacleAvoidanceType {
  NoObstacleAvoidance = 0,
  LowQualityObstacleAvoidance = 1,
  MedQualityObstacleAvoidance = 2,
  GoodQualityObstacleAvoidance = 3,
  HighQualityObstacleAvoidance = 4,
};

class NavMeshAgent : public Behaviour {
  ENGINE_OBJECT(NavMeshAgent, Behaviour)

 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  // False when the agent cannot take a destination or no mesh lies near the target.
  bool SetDestination(const Vector3& target);
  // The last destination asked for (the agent's position before any).
  Vector3 destination() const;
  void set_destination(const Vector3& target) { SetDestination(target); }
  void ResetPath();
  // Puts the agent at the nearest mesh point within reach, dropping its path.
  bool Warp(const Vector3& newPosition);
  bool CalculatePath(const Vector3& targetPosition, NavMeshPath& path) const;

  float speed() const { return speed_; }
  void set_speed(float v) { speed_ = v; }
  float acceleration() const { return acceleration_; }
  void set_acceleration(float v) { acceleration_ = v; }
  float angularSpeed() const { return angularSpeed_; }
  void set_angularSpeed(float v) { angularSpeed_ = v; }
  float stoppingDistance() const { return stoppingDistance_; }
  void set_stoppingDistance(float v) { stoppingDistance_ = v; }
  bool autoBraking() const { return autoBraking_; }
  void set_autoBraking(bool v) { autoBraking_ = v; }
  bool updateRotation() const { return updateRotation_; }
  void set_updateRotation(bool v) { updateRotation_ = v; }
  bool updatePosition() const { return updatePosition_; }
  void set_updatePosition(bool v) { updatePosition_ = v; }
  float radius() const { return radius_; }
  void set_radius(float v) { radius_ = v; }
  float height() const { return height_; }
  void set_height(float v) { height_ = v; }
  float baseOffset() const { return baseOffset_; }
  void set_baseOffset(float v) { baseOffset_ = v; }
  int areaMask() const { return areaMask_; }
  void set_areaMask(int m) { areaMask_ = m; }
  ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
  void set_obstacleAvoidanceType(ObstacleAvoidanceType t) { avoidance_ = t; }

  bool isStopped() const;
  void set_isStopped(bool v);
  float remainingDistance() const;
  bool pathPending() const;
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const;
  // The corners from the agent to the end of its path.
  NavMeshPath path() const;
  bool isOnNavMesh() const;
  Vector3 velocity() const;
  void set_velocity(const Vector3& v);
  // Where the agent is on the mesh (its transform minus baseOffset while updatePosition).
  Vector3 nextPosition() const;
  // The corner it is heading for.
  Vector3 steeringTarget() const;

  nav_detail::AgentState& state() const { return *state_; }

  static void Declare(Declaration<NavMeshAgent>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;
  void LifecycleDestroy() override;

 private:
  // Active, enabled and on the mesh; logs the engine's error for `what` otherwise.
  bool Usable(const char* what) const;

  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float acceleration_ = 8.0f;
  float stoppingDistance_ = 0.0f;
  bool autoBraking_ = true;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float baseOffset_ = 0.0f;
  ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
  int areaMask_ = NavMesh::AllAreas;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  std::unique_ptr<nav_detail::AgentState> state_;
};

}  // namespace engine
