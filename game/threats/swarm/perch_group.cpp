/*
 * Lets perch spots borrow members of a swarm area, hold them for a while and send them off again.
 * A spot waits a random time, picks an eligible member and reserves it through Take; its Update
 * then steers the member in and pins it, until Release hands it back and queues the next wait. The
 * group holds the settings, the count of taken members and the calls that address all its spots at
 * once. The disturber walks a cursor over the spots of several groups and releases a whole group
 * when an occupied spot is near enough.
 */
#include "game/threats/swarm/perch_group.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/render/particle_system.h"
#include "game/threats/swarm/swarm_area.h"
#include "game/threats/swarm/swarm_flyer.h"

namespace game {

using engine::Mathf;
using engine::Quaternion;
using engine::Random;
using engine::Ref;
using engine::Vector3;

// ---- group ---------------------------------------------------------------------------

void PerchGroup::Start() {
  ownTransform = transform();
  if (!area) {
    area = engine::FindObjectOfType<SwarmArea>(false);
    engine::Debug::Log("perch group has no swarm area set; using the first one in the scene", this);
  }
  // An area whose Start has not run yet has no members to hand out, hence a short wait rather than
  // landing at once.
  if (landOnStart) StartCoroutine(LandAllInstantly(0.1f));
}

// The list is rebuilt from the children on each call, so spots added or removed at run time are
// picked up; children without a PerchSpot are skipped.
std::vector<Ref<PerchSpot>> PerchGroup::Spots() const {
  std::vector<Ref<PerchSpot>> out;
  for (engine::Transform* child : transform()->children())
    if (Ref<PerchSpot> spot = child->GetComponent<PerchSpot>()) out.push_back(spot);
  return out;
}

bool PerchGroup::AreaActive() const { return area && area->gameObject()->activeInHierarchy(); }

void PerchGroup::LandAll() {
  // The routines run on the group, each with its own delay of 0 to 2 seconds; a spot that is
  // occupied when its delay ends drops out by itself.
  for (auto& spot : Spots()) StartCoroutine(spot->WaitThenLand(0, 2));
}

void PerchGroup::ReleaseAll() { ReleaseAll(0, 1); }

void PerchGroup::ReleaseAll(float minDelay, float maxDelay) {
  // Each spot draws its own delay, so the members leave one after another rather than in one
  // frame. Empty spots ignore the call.
  for (auto& spot : Spots()) spot->Invoke("Release", Random::Range(minDelay, maxDelay));
}

engine::IEnumerator PerchGroup::LandAllInstantly(float delay) {
  // May run as another component's routine: the group can be gone when the wait ends.
  Ref<PerchGroup> self(this);
  co_yield engine::WaitForSeconds(delay);
  if (!self) co_return;
  for (auto& spot : self->Spots()) spot->LandInstantly();
}

void PerchGroup::Declare(engine::Declaration<PerchGroup>& d) {
  d.Field("stopTurningWhenPerched", &PerchGroup::stopTurningWhenPerched)
      .Field("landingWait", &PerchGroup::landingWait)
      .Field("perchTime", &PerchGroup::perchTime)
      .Field("maxLandingDistance", &PerchGroup::maxLandingDistance)
      .Field("minLandingDistance", &PerchGroup::minLandingDistance)
      .Field("pickClosest", &PerchGroup::pickClosest)
      .Field("area", &PerchGroup::area)
      .Field("landOnStart", &PerchGroup::landOnStart)
      .Field("glideOnApproach", &PerchGroup::glideOnApproach)
      .Field("onlyFromAbove", &PerchGroup::onlyFromAbove)
      .Field("approachSpeedFactor", &PerchGroup::approachSpeedFactor)
      .Field("approachTurnSpeed", &PerchGroup::approachTurnSpeed)
      .Field("takeOffEffect", &PerchGroup::takeOffEffect)
      .Field("ownTransform", &PerchGroup::ownTransform)
      .ReadOnly("perchedCount", &PerchGroup::perchedCount)
      .Field("snapDistance", &PerchGroup::snapDistance)
      .Field("turnBlendRate", &PerchGroup::turnBlendRate)
      .Field("gizmoSize", &PerchGroup::gizmoSize)
      .Method("LandAll", &PerchGroup::LandAll)
      .Method("ReleaseAll", static_cast<void (PerchGroup::*)()>(&PerchGroup::ReleaseAll))
      .Routine("LandAllInstantly", &PerchGroup::LandAllInstantly);
}

ENGINE_REGISTER(PerchGroup)

// ---- spot ----------------------------------------------------------------------------

void PerchSpot::Start() {
  ownTransform = transform();
  if (!group) {
    if (Ref<engine::Transform> parent = transform()->parent()) group = parent->GetComponent<PerchGroup>();
  }
  // A minimum wait of 0 or less turns automatic landing off; the spot is then filled only through
  // LandAll or an instant landing.
  if (group->landingWait.x > 0) StartCoroutine(WaitThenLand(group->landingWait.x, group->landingWait.y));
}

// Needs a flyer, since the offset is the flyer's own; call it only after Take has set one.
Vector3 PerchSpot::GoalPoint() const { return transform()->position() + flyer->perchOffset; }

// Take sets perched and Release sets descending, so neither a reserved member nor one that has
// just left can be claimed by another spot.
bool PerchSpot::Eligible(const SwarmFlyer& f) const { return !f.perched && !f.descending; }

void PerchSpot::WaitAgain(float extra) {
  if (group->landingWait.x > 0)
    StartCoroutine(WaitThenLand(group->landingWait.x + extra, group->landingWait.y + extra));
}

// Marks the member as perched while it is still flying in, which keeps other spots from picking
// it. The perch time also starts here, not at touchdown: with a draw of 12 seconds and an approach
// of 4, the member sits for 8. perchedCount therefore includes members on approach, and Release
// must undo each Take.
void PerchSpot::Take(const Ref<SwarmFlyer>& choice) {
  flyer = choice;
  reserved = true;
  flyer->perched = true;
  if (group->perchTime.x > 0) Invoke("Release", Random::Range(group->perchTime.x, group->perchTime.y));
  group->perchedCount += 1;
}

engine::IEnumerator PerchSpot::WaitThenLand(float minSeconds, float maxSeconds) {
  // Runs as the group's routine too: the spot can be gone when the wait ends.
  Ref<PerchSpot> self(this);
  co_yield engine::WaitForSeconds(Random::Range(minSeconds, maxSeconds));
  // Conditions are tested again because another routine may have filled the spot during the wait.
  // No new wait is queued here; an occupied spot gets its next one from Release.
  if (!self || !group || !group->AreaActive() || flyer) co_return;
  const PerchGroup& g = *group;
  const Vector3 here = transform()->position();
  Ref<SwarmFlyer> choice;
  float choiceDistance = 0;
  for (auto& m : g.area->members) {
    if (!m || !Eligible(*m)) continue;
    const Vector3 p = m->transform()->position();
    const float d = Vector3::Distance(p, here);
    const bool fromAbove = !g.onlyFromAbove || p.y > here.y;
    if (!choice) {
      // Both bounds are exclusive: with the defaults of 5 and 20 a member at 12 qualifies and one
      // at exactly 5 does not.
      if (g.minLandingDistance < d && d < g.maxLandingDistance && fromAbove) {
        choice = m;
        choiceDistance = d;
        // Without pickClosest the first match in list order wins and the scan ends; otherwise
        // later members are compared by distance.
        if (!g.pickClosest) break;
      }
    } else if (fromAbove && d < choiceDistance) {
      choice = m;
      choiceDistance = d;
    }
  }
  if (choice) Take(choice);
  else WaitAgain(0);
}

void PerchSpot::LandInstantly() {
  if (!group->AreaActive() || flyer) return;
  Ref<SwarmFlyer> choice;
  // There is no break, so the last eligible member in the list is taken, whatever its distance.
  for (auto& m : group->area->members)
    if (m && Eligible(*m)) choice = m;
  if (!choice) {
    WaitAgain(0);
    return;
  }
  // Take has to come first, because GoalPoint and the lines below read flyer. The next Update
  // finds the distance close to zero and marks the spot settled.
  Take(choice);
  flyer->transform()->set_position(GoalPoint());
  if (Ref<engine::Animation> anim = flyer->ModelAnimation()) anim->Play(group->area->perchAnimation);
  flyer->transform()->Rotate(Vector3::up(), Random::Range(0.0f, 360.0f));
}

void PerchSpot::Update() {
  // Resets the landing state while the spot is empty, so the next member starts its approach and
  // turn from the beginning.
  if (!flyer) {
    settled = false;
    perchAnimationStarted = false;
    turnFrames = 0;
    return;
  }
  Ref<engine::Transform> ft = flyer->transform();
  // Once settled, the member is put back on the goal each frame, so it follows a spot that moves.
  if (settled) {
    ft->set_position(GoalPoint());
    RotateFlyer();
    return;
  }
  const PerchGroup& g = *group;
  if (g.AreaActive() && reserved) {
    const SwarmArea& a = *g.area;
    if (!flyer->gameObject()->activeInHierarchy()) Invoke("Release", 0);
    const Vector3 goal = GoalPoint();
    const float d = Vector3::Distance(ft->position(), goal);
    // The approach band: reduced speed, fixed turn speed and avoidance off until Release turns it
    // on again. With glideOnApproach the member glides from 5 down to 2 units; nearer than that
    // the second CrossFade asks for the flying animation.
    if (d > 0.5f && d < 5) {
      if (g.glideOnApproach) {
        flyer->CrossFade(a.glideAnimation, 0.5f);
        if (d < 2) flyer->CrossFade(a.flyAnimation, 0.5f);
      }
      flyer->targetSpeed = g.approachSpeedFactor * a.maxSpeed;
      flyer->target = goal;
      flyer->turnSpeed = g.approachTurnSpeed;
      flyer->avoidEnabled = false;
    }
    if (d <= 0.5f) {
      flyer->target = goal;
      if (d < g.snapDistance && !perchAnimationStarted) {
        perchAnimationStarted = true;
        flyer->CrossFade(a.perchAnimation, 0.55f);
      }
      if (d > g.snapDistance) {
        flyer->targetSpeed = g.approachSpeedFactor * a.minSpeed;
        // The spot moves the member itself here, by a share of the remaining gap. With a frame of
        // 0.02 s, speed 4 and factor 0.5 the share is 0.08, so a gap of 0.4 shrinks by 0.032. At
        // snapDistance or less this stops and the member counts as settled.
        ft->set_position(ft->position() + (goal - ft->position()) * (2 * engine::Time::deltaTime() * flyer->speed *
                                                                      g.approachSpeedFactor));
      } else {
        settled = true;
      }
      flyer->moving = false;
      RotateFlyer();
    }
    if (d >= 5) flyer->target = goal;
    // Builds up over frames only outside the approach band, because the band assigns turnSpeed
    // afresh each frame.
    flyer->turnSpeed += 0.01f;
  }
  const Vector3 e = ft->eulerAngles();
  // Removes roll and keeps pitch and yaw.
  if (e.x != 0) ft->set_rotation(Quaternion::Euler(e.x, e.y, 0));
}

void PerchSpot::RotateFlyer() {
  if (group->stopTurningWhenPerched && perchAnimationStarted) return;
  turnFrames += 1;
  Ref<engine::Transform> ft = flyer->transform();
  const Vector3 e = ft->eulerAngles();
  // The blend factor grows with the frames spent turning: at 0.02 s per frame and a rate of 0.01,
  // frame 100 gives 0.02. As each step starts from the current yaw, the turn still adds up.
  // LerpAngle takes the short way round, so 350 to 10 degrees passes through 0.
  const float t = Mathf::Clamp01(static_cast<float>(turnFrames) * engine::Time::deltaTime() * group->turnBlendRate);
  const float yaw = Mathf::LerpAngle(e.y, transform()->eulerAngles().y, t);
  ft->set_rotation(Quaternion::Euler(e.x, yaw, e.z));
}

void PerchSpot::Release() {
  // Makes a release of an empty spot do nothing, which ReleaseAll relies on when it calls all
  // spots.
  if (!group->AreaActive() || !flyer) return;
  settled = false;
  turnFrames = 0;
  if (Ref<engine::Transform> effect = group->takeOffEffect) {
    effect->set_position(flyer->transform()->position());
    if (Ref<engine::ParticleSystem> ps = effect->GetComponent<engine::ParticleSystem>()) ps->Emit(Random::Range(0, 3));
  }
  reserved = false;
  perchAnimationStarted = false;
  const SwarmArea& a = *group->area;
  SwarmFlyer& f = *flyer;
  f.avoidEnabled = true;
  f.turnSpeed = a.maxTurnSpeed;
  f.CrossFade(a.flyAnimation, 0.2f);
  f.descending = true;
  f.speed = 0;
  f.moving = true;
  f.perched = false;
  f.Fly();
  // Must follow Fly, so that the height set here stands: a spot at height 3 sends the member
  // towards 13.
  f.target.y = transform()->position().y + 10;
  // The queued routine looks at flyer only after its delay, by which time the next line has
  // emptied it.
  WaitAgain(0.1f);
  flyer = Ref<SwarmFlyer>();
  group->perchedCount -= 1;
}

void PerchSpot::Declare(engine::Declaration<PerchSpot>& d) {
  // Release is invoked by name from the group and from the spot, so a rename has to cover those
  // strings too.
  d.ReadOnly("flyer", &PerchSpot::flyer)
      .ReadOnly("reserved", &PerchSpot::reserved)
      .ReadOnly("turnFrames", &PerchSpot::turnFrames)
      .Field("group", &PerchSpot::group)
      .ReadOnly("perchAnimationStarted", &PerchSpot::perchAnimationStarted)
      .Field("ownTransform", &PerchSpot::ownTransform)
      .ReadOnly("settled", &PerchSpot::settled)
      .Method("Release", &PerchSpot::Release)
      .Method("LandInstantly", &PerchSpot::LandInstantly);
}

ENGINE_REGISTER(PerchSpot)

// ---- disturber -----------------------------------------------------------------------

void PerchDisturber::OnEnable() {
  // Clears pending checks first, so enabling again does not stack a second set of chains.
  CancelInvoke();
  if (groups.empty()) return;
  // Spreads the chains evenly over one interval: with 0.1 s and two chains the first checks come
  // at 0.1 and 0.15 s, and from then on one comes every 0.05 s.
  for (int i = 0; i < chains; ++i)
    Invoke("Check", checkInterval / static_cast<float>(chains) * static_cast<float>(i) + checkInterval);
}

void PerchDisturber::OnDisable() { CancelInvoke(); }

void PerchDisturber::Check() {
  // The chain goes on whatever this check meets.
  struct Next {
    // The destructor runs on each early return below, so the next check is queued in those cases
    // too.
    PerchDisturber& d;
    ~Next() { d.Invoke("Check", d.checkInterval); }
  } next{*this};
  const int count = static_cast<int>(groups.size());
  if (count == 0) return;
  auto spotsOf = [](const Ref<PerchGroup>& g) { return g ? g->transform()->childCount() : 0; };
  // Brings the index into range even when it is negative or the list has shrunk: with three
  // groups, -1 becomes 2.
  groupIndex = ((groupIndex % count) + count) % count;
  spotIndex += step;
  currentGroup = groups[static_cast<size_t>(groupIndex)];
  const int n = spotsOf(currentGroup);
  // Carries the surplus into the next group: in a group of four, going from 3 by a step of 3 gives
  // 6, which becomes 2 in the next one. A group without children is passed over the same way.
  if (spotIndex > n - 1) {
    spotIndex -= n;
    groupIndex = (groupIndex + 1) % count;
  }
  // The cursor is wrapped against the group it reads, which may be smaller than the last.
  const Ref<PerchGroup>& read = groups[static_cast<size_t>(groupIndex)];
  const int m = spotsOf(read);
  if (m == 0) return;
  spotIndex = ((spotIndex % m) + m) % m;
  if (!currentGroup || currentGroup->perchedCount < 1) return;
  Ref<engine::Transform> child = read->transform()->GetChild(spotIndex);
  // The cursor counts all children, so it can meet one that is no spot.
  Ref<PerchSpot> spot = child->GetComponent<PerchSpot>();
  if (!spot || !spot->flyer) return;
  // Compares squares to avoid a root: a radius of 2 means a squared distance below 4. One occupied
  // spot in range sends up the whole group.
  if ((child->position() - transform()->position()).sqrMagnitude() < radius * radius) read->ReleaseAll();
}

void PerchDisturber::Declare(engine::Declaration<PerchDisturber>& d) {
  d.Field("groups", &PerchDisturber::groups)
      .Field("checkInterval", &PerchDisturber::checkInterval)
      .Field("radius", &PerchDisturber::radius)
      .Field("step", &PerchDisturber::step)
      .Field("chains", &PerchDisturber::chains)
      .ReadOnly("groupIndex", &PerchDisturber::groupIndex)
      .ReadOnly("spotIndex", &PerchDisturber::spotIndex)
      .Field("currentGroup", &PerchDisturber::currentGroup)
      .Method("Check", &PerchDisturber::Check);
}

ENGINE_REGISTER(PerchDisturber)

}  // namespace game
