/*
 * Sends navigation agents wandering between random points of the mesh, with pauses on arrival, a
 * new destination when a walk stalls, and a timed visit. Both wanderers share the templates below:
 * RoamFrom picks up a sampled point, WalkSteps runs each frame to detect arrival and start the
 * routines, and the routines report back through the flags arrived, pausing, visiting and
 * visitStarted. roamTimer drives both the stall check and the visit, and every Roam sets it back
 * to zero. NavWanderer adds a charge-up before it walks, a charge display and a shutdown;
 * NavWanderer2 shows its timer with three lights.
 */
#include "game/threats/roaming/nav_wanderer.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh.h"

namespace game {

using engine::IEnumerator;
using engine::Ref;
using engine::Vector3;

void FadeLevel::Declare(engine::Declaration<FadeLevel>& d) { d.Field("value", &FadeLevel::value); }

ENGINE_DEFINE_TYPE(FadeTarget)
ENGINE_REGISTER(FadeLevel)

namespace roaming {

// Turns an area index into its bit, so 3 gives 8. An index outside 0 to 31, such as the -1 for an
// unknown area name, selects all areas. The shift is unsigned because bit 31 would not fit a
// signed 1.
int AreaMask(int areaIndex) {
  if (areaIndex < 0 || areaIndex > 31) return engine::NavMesh::AllAreas;
  return static_cast<int>(1u << static_cast<unsigned>(areaIndex));
}

// Returns the zero vector when no mesh is found, which RoamFrom takes as no result, so a hit
// exactly at the origin is dropped as well. The radius is used twice: with 10, the random point
// lies up to 10 away and the mesh point up to 10 from that, so the result can be 20 from the
// start.
Vector3 SamplePoint(const Vector3& near, float radius, int areaMask) {
  const Vector3 p = near + engine::Random::insideUnitSphere() * radius;
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition(p, hit, radius, areaMask)) return hit.position();
  return Vector3::zero();
}

namespace {
// The remaining distance is only meaningful for an active agent on the mesh, so the distance
// checks ask this first.
bool Usable(const engine::NavMeshAgent* agent) {
  return agent && agent->isActiveAndEnabled() && agent->isOnNavMesh();
}
}  // namespace

bool AtDestination(const engine::NavMeshAgent* agent) {
  return Usable(agent) && agent->remainingDistance() <= agent->stoppingDistance();
}

// While a path is still being computed, the remaining distance need not belong to the new
// destination yet, so a pending path does not count as arrival.
bool NoPathPendingAndClose(const engine::NavMeshAgent* agent) {
  return Usable(agent) && !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance();
}

}  // namespace roaming

namespace {

// The steps both wanderers take alike.
template <class W>
void RoamFrom(W& w, const Vector3& result) {
  // The timer restarts even when the sample failed, so the stall check waits its full time before
  // it tries again.
  w.roamTimer = 0;
  if (result == Vector3::zero()) return;
  w.destination = result;
  // A resting agent (switched off for the charge-up) takes its destination when it wakes.
  if (w.agent && w.agent->isActiveAndEnabled()) w.agent->SetDestination(result);
  w.arrived = false;
}

// A successful Roam clears arrived, so the loop sleeps until the next arrival. If the sample fails
// while arrived is still true, the wait ends at its next check and the loop tries again. w is held
// by reference and must outlive the routine.
template <class W>
IEnumerator RoamLoopOf(W& w) {
  while (true) {
    w.Roam();
    co_yield engine::WaitUntil([&w] { return w.arrived; });
  }
}

// While pausing is set, WalkSteps neither starts another pause nor counts stall time.
template <class W>
IEnumerator PauseOf(W& w) {
  w.pausing = true;
  co_yield engine::WaitForSeconds(w.pauseTime);
  w.Roam();
  w.pausing = false;
}

// Arrival, the stall timer and the detour trigger.
template <class W>
void WalkSteps(W& w) {
  if (!w.arrived && !w.pausing && !w.visiting && roaming::NoPathPendingAndClose(w.agent.get())) {
    w.arrived = true;
    w.StartCoroutine(w.Pause());
  }
  if (!w.arrived && !w.pausing && !w.visiting) {
    w.roamTimer += engine::Time::deltaTime();
    if (w.roamTimer >= roaming::kStallSeconds) w.Roam();
  }
  // visitAfter has to be below kStallSeconds for this to happen, because the stall check above
  // calls Roam, which zeroes the timer first. visitStarted blocks a second start while the visit
  // is still waiting out its delay.
  if (!w.visiting && !w.visitStarted && w.roamTimer >= w.visitAfter) {
    w.visitStarted = true;
    w.StartCoroutine(w.Visit(w.visitDelay));
  }
}

void SetActive(const Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// ---- NavWanderer ---------------------------------------------------------------------

void NavWanderer::Start() {
  StartBlink();
  agent = GetComponent<engine::NavMeshAgent>();
  // The mask must be ready before RoamLoop starts, since its first Roam samples with it.
  areaMask = roaming::AreaMask(engine::NavMesh::GetAreaFromName(roaming::kAreaName));
  StartCoroutine(RoamLoop());
  StartCoroutine(ChargeUp());
}

void NavWanderer::StartBlink() { StartCoroutine(Blink()); }

void NavWanderer::SetLights(bool low, bool mid, bool high) {
  SetActive(lowLight, low);
  SetActive(midLight, mid);
  SetActive(highLight, high);
}

void NavWanderer::Roam() { RoamFrom(*this, roaming::SamplePoint(transform()->position(), roamRadius, areaMask)); }

void NavWanderer::Update() {
  // Setting the shutDown field from outside therefore has the same effect as calling ShutDown,
  // from the next Update on.
  if (shutDown) {
    ShutDownSteps();
    return;
  }
  if (logTimer) engine::Debug::Log(kLogText + std::to_string(roamTimer), this);
  WalkSteps(*this);
  if (visiting || charging) {
    SetLights(false, false, false);
    return;
  }
  // level is a whole number, so the bands leave no gap: 20 is low, 21 to 50 middle, 51 and above
  // high.
  SetLights(level <= 20, level >= 21 && level <= 50, level > 50);
  // Lit for the first 0.8 s of every 1.6 s: time 2.0 is 0.4 into the cycle and lit, 2.5 is 0.9
  // into it and dark. The shared game time keeps all wanderers blinking in step.
  if (std::fmod(engine::Time::time(), 1.6f) >= 0.8f) SetLights(false, false, false);
}

IEnumerator NavWanderer::Blink() {
  while (true) {
    SetLights(true, true, true);
    co_yield engine::WaitForSeconds(0.5f);
    SetLights(false, false, false);
    co_yield engine::WaitForSeconds(0.5f);
  }
}

IEnumerator NavWanderer::RoamLoop() { return RoamLoopOf(*this); }
IEnumerator NavWanderer::Pause() { return PauseOf(*this); }

IEnumerator NavWanderer::Visit(float delay) {
  co_yield engine::WaitForSeconds(delay);
  visiting = true;
  agent->set_isStopped(true);
  // Has to be read before the next SetDestination replaces it; the interrupted walk resumes from
  // it at the end.
  const Vector3 remembered = agent->destination();
  agent->SetDestination(visitTarget->position());
  co_yield engine::WaitUntil([this] { return AgentAtDestination(); });
  co_yield engine::WaitForSeconds(3);
  agent->set_isStopped(false);
  visiting = false;
  agent->SetDestination(remembered);
}

// Moves the level in a straight line from its value at the start: from 1 to 0 over 2 s, it stands
// at 0.75 after 0.5 s. The target is tested again after each wait, as it may have gone meanwhile.
IEnumerator NavWanderer::Fade(Ref<FadeTarget> target, float to, float duration) {
  if (!target) co_return;
  const float from = target->level();
  float t = 0;
  while (true) {
    if (!target) co_return;
    // Testing the end first writes the exact final value and lets a duration of 0 jump there
    // without a division by zero.
    if (t >= duration) {
      target->set_level(to);
      co_return;
    }
    target->set_level(from + (to - from) * engine::Mathf::Clamp01(t / duration));
    t += engine::Time::deltaTime();
    co_yield nullptr;
  }
}

IEnumerator NavWanderer::ChargeUp() {
  charging = true;
  if (agent) agent->set_enabled(false);
  SetLights(false, false, false);
  float t = 0;
  co_yield nullptr;
  while (t < chargeTime) {
    t += engine::Time::deltaTime();
    // The charge in percent: 2.5 s of a chargeTime of 10 gives 25. The clamp holds the last step
    // at 100 when t runs past the end.
    level = engine::Mathf::RoundToInt(100 * engine::Mathf::Clamp01(t / chargeTime));
    co_yield nullptr;
  }
  if (startSound) startSound->Play();
  // The agent must be on again before the Roam below, because RoamFrom gives no destination to a
  // disabled agent.
  if (agent) agent->set_enabled(true);
  SetLights(true, false, false);
  arrived = false;
  // Visit leaves this flag set, so clearing it here is what allows the next visit.
  visitStarted = false;
  roamTimer = 0;
  Roam();
  // The lights show the level only once the charge-up is over.
  charging = false;
}

void NavWanderer::ShutDown() { ShutDownSteps(); }

// The flag makes Update return before the walk and the lights. Running routines are not stopped,
// but Update repeats these steps, so an agent switched on by a charge-up that was still running
// goes off again in the next frame.
void NavWanderer::ShutDownSteps() {
  if (startSound) startSound->set_enabled(false);
  shutDown = true;
  if (agent) agent->set_enabled(false);
  StartCoroutine(Fade(fadeTargetA, 0, 2));
  StartCoroutine(Fade(fadeTargetB, 0, 2));
  SetLights(false, false, false);
}

void NavWanderer::Declare(engine::Declaration<NavWanderer>& d) {
  d.ReadOnly("charging", &NavWanderer::charging)
      .Field("fadeTargetA", &NavWanderer::fadeTargetA)
      .Field("fadeTargetB", &NavWanderer::fadeTargetB)
      .Field("roamRadius", &NavWanderer::roamRadius)
      .Field("pauseTime", &NavWanderer::pauseTime)
      .Field("visitDelay", &NavWanderer::visitDelay)
      .Field("visitAfter", &NavWanderer::visitAfter)
      .Field("visitTarget", &NavWanderer::visitTarget)
      .Field("lowLight", &NavWanderer::lowLight)
      .Field("midLight", &NavWanderer::midLight)
      .Field("highLight", &NavWanderer::highLight)
      .Field("chargeTime", &NavWanderer::chargeTime)
      .ReadOnly("level", &NavWanderer::level)
      .Field("startSound", &NavWanderer::startSound)
      .Field("agent", &NavWanderer::agent)
      .ReadOnly("pausing", &NavWanderer::pausing)
      .ReadOnly("arrived", &NavWanderer::arrived)
      .ReadOnly("destination", &NavWanderer::destination)
      .ReadOnly("areaMask", &NavWanderer::areaMask)
      .ReadOnly("visiting", &NavWanderer::visiting)
      .ReadOnly("visitStarted", &NavWanderer::visitStarted)
      .ReadOnly("roamTimer", &NavWanderer::roamTimer)
      .Field("shutDown", &NavWanderer::shutDown)
      .Field("logTimer", &NavWanderer::logTimer)
      .Method("Roam", &NavWanderer::Roam)
      .Method("ShutDown", &NavWanderer::ShutDown)
      .Method("StartBlink", &NavWanderer::StartBlink)
      .Routine("Blink", &NavWanderer::Blink)
      .Routine("RoamLoop", &NavWanderer::RoamLoop)
      .Routine("Pause", &NavWanderer::Pause)
      .Routine("Visit", &NavWanderer::Visit)
      .Routine("ChargeUp", &NavWanderer::ChargeUp);
}

ENGINE_REGISTER(NavWanderer)

// ---- NavWanderer2 --------------------------------------------------------------------

void NavWanderer2::Start() {
  agent = GetComponent<engine::NavMeshAgent>();
  areaMask = roaming::AreaMask(engine::NavMesh::GetAreaFromName(roaming::kAreaName));
  StartCoroutine(RoamLoop());
}

// Follows the same convention as SamplePoint: the zero vector means that no mesh was found within
// roamRadius.
Vector3 NavWanderer2::SampleOnMesh(const Vector3& point) const {
  engine::NavMeshHit hit;
  return engine::NavMesh::SamplePosition(point, hit, roamRadius, areaMask) ? hit.position() : Vector3::zero();
}

void NavWanderer2::Roam() {
  RoamFrom(*this, SampleOnMesh(transform()->position() + engine::Random::insideUnitSphere() * roamRadius));
}

void NavWanderer2::Update() {
  // Runs first so that the lights show this frame's timer.
  WalkSteps(*this);
  const bool off = visiting;
  const bool first = !off && roamTimer >= visitAfter;
  // At most one light is on. With visitAfter 10, the third shows below 5 s, the second from 5 s to
  // just under 10 s, and the first from 10 s.
  const bool second = !off && !first && roamTimer >= visitAfter / 2;
  SetActive(firstLight, first);
  SetActive(secondLight, second);
  SetActive(thirdLight, !off && !first && !second);
}

IEnumerator NavWanderer2::RoamLoop() { return RoamLoopOf(*this); }
IEnumerator NavWanderer2::Pause() { return PauseOf(*this); }

// Makes no trip: it only waits out the delay and then clears the flags, so that WalkSteps can
// start it again once the timer allows.
IEnumerator NavWanderer2::Visit(float delay) {
  co_yield engine::WaitForSeconds(delay);
  visiting = false;
  visitStarted = false;
}

void NavWanderer2::Declare(engine::Declaration<NavWanderer2>& d) {
  d.Field("roamRadius", &NavWanderer2::roamRadius)
      .Field("pauseTime", &NavWanderer2::pauseTime)
      .Field("visitDelay", &NavWanderer2::visitDelay)
      .Field("visitAfter", &NavWanderer2::visitAfter)
      .Field("firstLight", &NavWanderer2::firstLight)
      .Field("secondLight", &NavWanderer2::secondLight)
      .Field("thirdLight", &NavWanderer2::thirdLight)
      .Field("agent", &NavWanderer2::agent)
      .ReadOnly("pausing", &NavWanderer2::pausing)
      .ReadOnly("arrived", &NavWanderer2::arrived)
      .ReadOnly("destination", &NavWanderer2::destination)
      .ReadOnly("areaMask", &NavWanderer2::areaMask)
      .ReadOnly("visiting", &NavWanderer2::visiting)
      .ReadOnly("visitStarted", &NavWanderer2::visitStarted)
      .ReadOnly("roamTimer", &NavWanderer2::roamTimer)
      .Method("Roam", &NavWanderer2::Roam)
      .Routine("RoamLoop", &NavWanderer2::RoamLoop)
      .Routine("Pause", &NavWanderer2::Pause)
      .Routine("Visit", &NavWanderer2::Visit);
}

ENGINE_REGISTER(NavWanderer2)

}  // namespace game
