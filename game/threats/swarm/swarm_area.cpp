/*
 * Keeps a swarm at its wanted size and gives its members a shared centre and time step to fly by.
 * memberCount is the target and the members list the actual swarm; Update brings the two together
 * by one member per frame, so other code can simply change the target. MoveCenter shifts the
 * centre at intervals and can make members choose anew, while FlyerRetargetTimer does the same for
 * a single flyer on its own clock. SwarmDemoPanel drives the area and a perch group from on-screen
 * controls.
 */
#include "game/threats/swarm/swarm_area.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/ui/gui.h"
#include "game/threats/swarm/perch_group.h"
#include "game/threats/swarm/swarm_flyer.h"

namespace game {

using engine::Random;
using engine::Ref;
using engine::Vector3;

namespace {
// Scene data writes -1 for "the same as x".
void FillDepth(Vector3& v) {
  // Only exactly -1 is replaced: (10, 5, -1) becomes (10, 5, 10), while a depth of 0 stays 0.
  if (v.z == -1) v.z = v.x;
}
}  // namespace

void SwarmArea::Start() {
  ownTransform = transform();
  FillDepth(roamExtents);
  FillDepth(areaHalfExtents);
  center = ownTransform->position() + centerOffset;
  // With spawnGradually the list starts empty and Update fills it, so 50 members take 50 frames.
  if (!spawnGradually) AddMembers(memberCount);
  // An interval of 0 or less leaves the centre where Start put it.
  if (centerMoveInterval > 0) InvokeRepeating("MoveCenter", centerMoveInterval, centerMoveInterval);
}

void SwarmArea::Update() {
  if (activeCount > 0) {
    const int n = updateDivisor;
    // Values below 2 mean no grouping, which also keeps 0 away from the modulo below.
    if (n < 2) {
      frameDelta = engine::Time::deltaTime();
    } else {
      currentGroup = (currentGroup + 1) % n;
      // The step is scaled up for members that move in one frame out of n: with three groups and a
      // frame of 0.02 s it is 0.06 s, while currentGroup runs through 0, 1 and 2.
      frameDelta = static_cast<float>(n) * engine::Time::deltaTime();
    }
  }
  // Stays outside the activeCount test; otherwise a swarm with no active members could not spawn
  // its first one.
  StepMemberCount();
}

// Does not touch memberCount. A direct call that takes the list above a target of 0 or more is
// undone by StepMemberCount, one member per frame, so raise memberCount for a lasting change.
void SwarmArea::AddMembers(int n) {
  if (useContainer && !container) CreateContainer();
  for (int i = 0; i < n; ++i) {
    Ref<SwarmFlyer> flyer = engine::Instantiate(flyerPrefab);
    flyer->area = Ref<SwarmArea>(this);
    members.push_back(flyer);
    ParentMember(flyer->transform());
  }
}

void SwarmArea::CreateContainer() {
  // An existing container is kept, whether it was set in the scene or made by an earlier call.
  if (container) return;
  Ref<engine::GameObject> go =
      engine::GameObject::Create(containerName.empty() ? name() + kContainerSuffix : containerName);
  go->transform()->set_position(transform()->position());
  container = go->transform();
}

void SwarmArea::ParentMember(const Ref<engine::Transform>& member) {
  // parentToArea wins when both options are set; with neither, the member's parent is left alone.
  if (parentToArea) member->SetParent(transform());
  else if (useContainer) member->SetParent(container);
}

void SwarmArea::RemoveMembers(int n) {
  // Takes members from the end of the list and stops early when it is empty. An entry whose object
  // is already gone still counts as one of the n.
  for (int i = 0; i < n && !members.empty(); ++i) {
    Ref<SwarmFlyer> last = members.back();
    members.pop_back();
    if (last) engine::Object::Destroy(last->gameObject());
  }
}

void SwarmArea::DestroyAll() {
  for (auto& m : members)
    if (m) engine::Object::Destroy(m->gameObject());
  // The target has to drop to 0 as well, or StepMemberCount would start to refill the swarm on the
  // next update.
  memberCount = 0;
  members.clear();
}

void SwarmArea::StepMemberCount() {
  const int have = static_cast<int>(members.size());
  // A negative memberCount matches neither branch and so freezes the swarm at its present size.
  // With a target of 10 and 3 members, seven updates close the gap.
  if (memberCount >= 0 && memberCount < have) RemoveMembers(1);
  else if (memberCount > have) AddMembers(1);
}

void SwarmArea::MoveCenter() {
  const float x = Random::Range(-roamExtents.x, roamExtents.x);
  const float z = Random::Range(-roamExtents.z, roamExtents.z);
  const float y = Random::Range(-roamExtents.y, roamExtents.y);
  // Measured from the area's current position and not from the last centre, so repeated moves do
  // not drift away. At x = 50 with an extent of 10 the centre stays between 40 and 60.
  center = transform()->position() + Vector3(x, y, z);
  if (!retimeOnCenterMove) return;
  for (auto& m : members) {
    // Drawn before the skip, so each list entry uses up one random value even when it is not
    // retimed.
    const float r = Random::value();
    // Perched members are left out because their speed and target are set by their spot, from the
    // moment it reserves them.
    if (!m || m->perched) continue;
    m->turnSpeed = Random::Range(minTurnSpeed, maxTurnSpeed);
    m->targetSpeed = Random::Range(minSpeed, maxSpeed);
    // The random share of maxRetimeDelay staggers the decisions, so the swarm does not turn as
    // one.
    m->Invoke(SwarmFlyer::kDecide, maxRetimeDelay * r);
  }
}

void SwarmArea::Declare(engine::Declaration<SwarmArea>& d) {
  d.Field("flyerPrefab", &SwarmArea::flyerPrefab)
      .Field("memberCount", &SwarmArea::memberCount)
      .Field("spawnGradually", &SwarmArea::spawnGradually)
      .Field("areaHalfExtents", &SwarmArea::areaHalfExtents)
      .Field("minSpeed", &SwarmArea::minSpeed)
      .Field("maxSpeed", &SwarmArea::maxSpeed)
      .Field("minScale", &SwarmArea::minScale)
      .Field("maxScale", &SwarmArea::maxScale)
      .Field("glideChance", &SwarmArea::glideChance)
      .Field("glideAnimation", &SwarmArea::glideAnimation)
      .Field("flyAnimation", &SwarmArea::flyAnimation)
      .Field("perchAnimation", &SwarmArea::perchAnimation)
      .Field("descendDepth", &SwarmArea::descendDepth)
      .Field("descendChance", &SwarmArea::descendChance)
      .Field("minTurnSpeed", &SwarmArea::minTurnSpeed)
      .Field("maxTurnSpeed", &SwarmArea::maxTurnSpeed)
      .Field("arrivalDistance", &SwarmArea::arrivalDistance)
      .Field("minAnimationSpeed", &SwarmArea::minAnimationSpeed)
      .Field("maxAnimationSpeed", &SwarmArea::maxAnimationSpeed)
      .Field("centerMoveInterval", &SwarmArea::centerMoveInterval)
      .Field("roamExtents", &SwarmArea::roamExtents)
      .Field("followCenter", &SwarmArea::followCenter)
      .Field("retimeOnCenterMove", &SwarmArea::retimeOnCenterMove)
      .Field("maxRetimeDelay", &SwarmArea::maxRetimeDelay)
      .Field("levelWhileClimbing", &SwarmArea::levelWhileClimbing)
      .Field("levelWhileGlidingClimb", &SwarmArea::levelWhileGlidingClimb)
      .Field("avoidObstacles", &SwarmArea::avoidObstacles)
      .Field("avoidTurnRate", &SwarmArea::avoidTurnRate)
      .Field("avoidGround", &SwarmArea::avoidGround)
      .Field("avoidCeiling", &SwarmArea::avoidCeiling)
      .Field("verticalAvoidRate", &SwarmArea::verticalAvoidRate)
      .Field("minRayLength", &SwarmArea::minRayLength)
      .Field("maxRayLength", &SwarmArea::maxRayLength)
      .Field("glideMaxTime", &SwarmArea::glideMaxTime)
      .Field("avoidLayers", &SwarmArea::avoidLayers)
      .ReadOnly("memberTotal", &SwarmArea::MemberTotal)
      .ReadOnly("center", &SwarmArea::center)
      .Field("updateDivisor", &SwarmArea::updateDivisor)
      .ReadOnly("frameDelta", &SwarmArea::frameDelta)
      .ReadOnly("currentGroup", &SwarmArea::currentGroup)
      .ReadOnly("activeCount", &SwarmArea::activeCount)
      .Field("useContainer", &SwarmArea::useContainer)
      .Field("container", &SwarmArea::container)
      .Field("containerName", &SwarmArea::containerName)
      .Field("parentToArea", &SwarmArea::parentToArea)
      .Field("centerOffset", &SwarmArea::centerOffset)
      .Method("MoveCenter", &SwarmArea::MoveCenter)
      .Method("DestroyAll", &SwarmArea::DestroyAll)
      .Method("AddMembers", &SwarmArea::AddMembers)
      .Method("RemoveMembers", &SwarmArea::RemoveMembers);
}

ENGINE_REGISTER(SwarmArea)

void FlyerRetargetTimer::Start() {
  if (!flyer) {
    if (Ref<engine::Transform> parent = transform()->parent()) flyer = parent->GetComponent<SwarmFlyer>();
  }
  // Drawn once and then kept: with a base of 2 each timer gets its own fixed period between 2 and
  // 6 seconds, and its first tick comes after one full period.
  const float t = Random::Range(baseInterval, 3 * baseInterval);
  InvokeRepeating("Tick", t, t);
}

void FlyerRetargetTimer::Tick() {
  // A flyer held by a spot keeps the speeds that the spot gave it.
  if (flyer->perched) return;
  const SwarmArea& a = *flyer->area;
  flyer->turnSpeed = Random::Range(a.minTurnSpeed, a.maxTurnSpeed);
  flyer->targetSpeed = Random::Range(a.minSpeed, a.maxSpeed);
  flyer->Invoke(SwarmFlyer::kDecide, 0);
}

void FlyerRetargetTimer::Declare(engine::Declaration<FlyerRetargetTimer>& d) {
  d.Field("baseInterval", &FlyerRetargetTimer::baseInterval)
      .Field("flyer", &FlyerRetargetTimer::flyer)
      .Method("Tick", &FlyerRetargetTimer::Tick);
}

ENGINE_REGISTER(FlyerRetargetTimer)

void SwarmDemoPanel::OnGUI() {
  using engine::GUI;
  using engine::Rect;
  constexpr float kX = 20, kW = 125, kH = 18;
  // Counts all children of the group, including any that are not spots.
  GUI::Label(Rect(kX, 20, kW, kH), kSpotsCaption + std::to_string(perchGroup->transform()->childCount()));
  if (GUI::Button(Rect(kX, 40, kW, kH), kReleaseCaption)) perchGroup->ReleaseAll();
  if (GUI::Button(Rect(kX, 60, kW, kH), kLandCaption)) perchGroup->LandAll();
  // The routine runs on the panel, not on the group, so it can outlast the group; LandAllInstantly
  // checks for that after its wait.
  if (GUI::Button(Rect(kX, 80, kW, kH), kLandInstantlyCaption)) StartCoroutine(perchGroup->LandAllInstantly(0.01f));
  if (GUI::Button(Rect(kX, 100, kW, kH), kDestroyCaption)) area->DestroyAll();
  if (!area) return;
  GUI::Label(Rect(kX, 120, kW, kH), kMembersCaption + std::to_string(area->memberCount));
  const float v = GUI::HorizontalSlider(Rect(kX, 140, kW, kH), static_cast<float>(area->memberCount), 0, 250);
  // Sets only the target, cut to a whole number (37.8 gives 37); the area then adds or removes
  // members one per update.
  area->memberCount = static_cast<int>(v);
}

void SwarmDemoPanel::Declare(engine::Declaration<SwarmDemoPanel>& d) {
  d.Field("perchGroup", &SwarmDemoPanel::perchGroup).Field("area", &SwarmDemoPanel::area);
}

ENGINE_REGISTER(SwarmDemoPanel)

}  // namespace game
