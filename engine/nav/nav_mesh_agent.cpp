/*
 * Keeps what a caller asks of an agent in its AgentState and reports that state back, while
 * placement, path search and corner lookup go to NavWorld. The methods that need a placed agent
 * pass through Usable first, which logs on refusal; plain readers such as pathPending look at the
 * state directly. A new destination is only flagged as pending here, and the path itself is found
 * elsewhere. NavWorld::Get can give null, so every use tests it before calling.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_world.h"

namespace engine {

using nav_detail::NavWorld;

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<nav_detail::AgentState>()) {}
NavMeshAgent::~NavMeshAgent() = default;

// Asks for registration as well as placement, so it is stricter than isOnNavMesh, and it logs
// where that one stays silent.
bool NavMeshAgent::Usable(const char* what) const {
  if (isActiveAndEnabled() && state_->registered && state_->placed) return true;
  Debug::LogError(std::string("\"") + what + "\" can only be called on an active agent that has been placed on a NavMesh.",
                  this);
  return false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!Usable("SetDestination")) return false;
  NavWorld* nav = NavWorld::Get();
  // Tested before any state changes, so a refused target leaves the earlier request and path as
  // they were.
  if (!nav || !nav->DestinationReachable(*this, target)) return false;
  auto& s = *state_;
  s.requested = target;
  s.requestedOnce = true;
  // hasPath is left alone: an agent already on a path still has it while the new request waits,
  // though destination() gives the new target at once.
  s.pending = true;
  s.arrived = false;
  return true;
}

Vector3 NavMeshAgent::destination() const {
  // ResetPath leaves `requested` and `requestedOnce` set, so a live request or path is needed too
  // before the stored target counts.
  if (state_->requestedOnce && (state_->pending || state_->hasPath)) return state_->requested;
  return transform()->position() - Vector3(0.0f, baseOffset_, 0.0f);
}

void NavMeshAgent::ResetPath() {
  if (!Usable("ResetPath")) return;
  auto& s = *state_;
  s.pending = s.hasPath = s.arrived = false;
  s.remaining = 0.0f;
  // Shrinks the corridor to the polygon and point the agent already stands on, which ends the path
  // without moving it.
  s.corridor.reset(s.corridor.getFirstPoly(), s.corridor.getPos());
}

bool NavMeshAgent::Warp(const Vector3& newPosition) {
  NavWorld* nav = NavWorld::Get();
  // Does not ask for `placed`, unlike Usable, because a warp is how an agent off the mesh gets
  // onto it.
  if (!nav || !isActiveAndEnabled() || !state_->registered) return false;
  // Dropped before the placement, so an unanswered request is gone even when PlaceAgent returns
  // false.
  state_->pending = false;
  return nav->PlaceAgent(*this, newPosition, false);
}

bool NavMeshAgent::CalculatePath(const Vector3& targetPosition, NavMeshPath& path) const {
  NavWorld* nav = NavWorld::Get();
  // Emptied before the checks, so a false return never leaves the corners of an earlier path in
  // the caller's object.
  path.ClearCorners();
  if (!nav || !isActiveAndEnabled() || !state_->placed) return false;
  return nav->CalculatePath(nextPosition(), targetPosition, areaMask_, path);
}

bool NavMeshAgent::isStopped() const {
  if (!Usable("isStopped")) return false;
  return state_->stopped;
}

void NavMeshAgent::set_isStopped(bool v) {
  if (!Usable("isStopped")) return;
  state_->stopped = v;
}

float NavMeshAgent::remainingDistance() const {
  if (!Usable("GetRemainingDistance")) return Mathf::Infinity;
  // Infinity rather than 0, so that a caller comparing with stoppingDistance does not take a
  // waiting agent for one that has arrived.
  if (state_->pending) return Mathf::Infinity;
  return state_->hasPath ? state_->remaining : 0.0f;
}

bool NavMeshAgent::pathPending() const { return state_->pending; }
bool NavMeshAgent::hasPath() const { return state_->hasPath; }
NavMeshPathStatus NavMeshAgent::pathStatus() const { return state_->status; }
bool NavMeshAgent::isOnNavMesh() const { return isActiveAndEnabled() && state_->placed; }

NavMeshPath NavMeshAgent::path() const {
  NavMeshPath p;
  NavWorld* nav = NavWorld::Get();
  if (nav && state_->placed && state_->hasPath) p.Set(nav->Corners(*this), state_->status);
  return p;
}

Vector3 NavMeshAgent::velocity() const { return state_->placed ? state_->velocity : Vector3::zero(); }

void NavMeshAgent::set_velocity(const Vector3& v) {
  if (!Usable("velocity")) return;
  state_->velocity = v;
}

Vector3 NavMeshAgent::nextPosition() const {
  if (state_->placed) {
    const float* p = state_->corridor.getPos();
    return Vector3(p[0], p[1], p[2]);
  }
  // Off the mesh there is no corridor point, so the transform stands in: a height of 1.5 with a
  // baseOffset of 0.5 gives 1.0.
  return transform()->position() - Vector3(0.0f, baseOffset_, 0.0f);
}

Vector3 NavMeshAgent::steeringTarget() const { return state_->placed ? state_->steering : nextPosition(); }

void NavMeshAgent::LifecycleEnable() {
  if (NavWorld* nav = NavWorld::Get()) nav->AddAgent(*this);
}

void NavMeshAgent::LifecycleDisable() {
  if (NavWorld* nav = NavWorld::Get()) nav->RemoveAgent(*this);
  // Cleared directly because set_isStopped refuses a disabled agent; once enabled again the agent
  // is free to move.
  state_->stopped = false;
}

void NavMeshAgent::LifecycleDestroy() {
  if (NavWorld* nav = NavWorld::Get()) nav->RemoveAgent(*this);
}

void NavMeshAgent::Declare(Declaration<NavMeshAgent>& d) {
  d.Field("speed", &NavMeshAgent::speed_)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed_)
      .Field("acceleration", &NavMeshAgent::acceleration_)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance_)
      .Field("autoBraking", &NavMeshAgent::autoBraking_)
      .Field("radius", &NavMeshAgent::radius_)
      .Field("height", &NavMeshAgent::height_)
      .Field("baseOffset", &NavMeshAgent::baseOffset_)
      .Field("obstacleAvoidanceType", &NavMeshAgent::avoidance_)
      .Field("areaMask", &NavMeshAgent::areaMask_)
      .Field("updatePosition", &NavMeshAgent::updatePosition_)
      .Field("updateRotation", &NavMeshAgent::updateRotation_);
}

ENGINE_REGISTER(NavMeshAgent)

}  // namespace engine
