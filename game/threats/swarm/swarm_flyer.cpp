/*
 * Each flyer loops between steering and deciding: Update moves it towards a target, and reaching
 * that target queues Decide, which picks flying, gliding or descending and usually a new target.
 * The area supplies the limits, the frame delta and the centre of the box, so it must be set
 * before Start runs. Start also counts the flyer into the area and assigns its update group, while
 * OnEnable and OnDisable keep that count right afterwards. A second component on the same object
 * polls the perched flag on timers to choose which calls to play.
 */
#include "game/threats/swarm/swarm_flyer.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "game/threats/swarm/swarm_area.h"

namespace game {

using engine::Mathf;
using engine::Quaternion;
using engine::Random;
using engine::Ref;
using engine::Vector3;

int SwarmFlyer::groupCounter = 0;

namespace {
// The comma expression registers the reset during static initialisation and then yields true, so
// the constant exists only to make that call happen.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { SwarmFlyer::groupCounter = 0; }), true);
}  // namespace

Ref<engine::Animation> SwarmFlyer::ModelAnimation() const {
  return model ? model->GetComponent<engine::Animation>() : Ref<engine::Animation>();
}

void SwarmFlyer::CrossFade(const std::string& state, float fadeLength) {
  if (Ref<engine::Animation> anim = ModelAnimation()) anim->CrossFade(state, fadeLength);
}

// ownTransform has to be set first because the model lookup and the placement both go through it.
// A model already assigned is kept, and the child search is only the fallback.
void SwarmFlyer::Start() {
  if (!ownTransform) ownTransform = transform();
  if (!model) {
    if (Ref<engine::Transform> child = ownTransform->Find(kModelChildName)) model = child->gameObject();
  }
  if (!modelTransform && model) modelTransform = model->transform();
  // Besides queuing Decide, this draws the first turnSpeed and targetSpeed, which Move needs from
  // its first call.
  ScheduleDecision(0);
  RandomizeScale();
  ownTransform->set_position(RandomTarget());
  // A random starting phase in each state keeps cloned flyers from beating their wings in step.
  if (Ref<engine::Animation> anim = ModelAnimation())
    for (auto& state : anim->states()) state->set_time(Random::value() * state->length());
  sideRayOffset = Random::Range(0.1f, 0.3f);
  rayLength = area->minRayLength == area->maxRayLength ? area->minRayLength
                                                       : Random::Range(area->minRayLength, area->maxRayLength);
  speed = area->minSpeed;
  // The first count happens here because OnEnable returns early until started is true. Setting the
  // flag next hands later counting to OnEnable and OnDisable.
  area->activeCount += 1;
  started = true;
  // Groups run from 1 to n - 1. With a divisor of 4 and the counter at 0, successive flyers get 1,
  // 2, 3, 1, since the counter wraps to 0 after 3.
  const int n = area->updateDivisor;
  if (n > 1) {
    groupCounter += 1;
    updateGroup = groupCounter;
    groupCounter = groupCounter % (n - 1);
  }
}

void SwarmFlyer::OnEnable() {
  if (!started) return;
  if (area) area->activeCount += 1;
  if (area) PlayState(perched ? area->perchAnimation : area->flyAnimation);
}

// A queued Decide is dropped here. After re-enabling, the next one comes from the arrival test in
// Update.
void SwarmFlyer::OnDisable() {
  CancelInvoke();
  // Only a started flyer was counted; one removed before its start leaves the count alone.
  if (started && area) area->activeCount -= 1;
}

void SwarmFlyer::PlayState(const std::string& state) {
  if (Ref<engine::Animation> anim = ModelAnimation()) anim->Play(state);
}

void SwarmFlyer::Update() {
  const SwarmArea& a = *area;
  // Flyers of other groups skip the whole frame, timers included, so everything below must use the
  // area's frameDelta.
  if (a.updateDivisor > 1 && a.currentGroup != updateGroup) return;
  const float delta = a.frameDelta;
  CheckGlideTimeOut();
  if (!perched) {
    // The arrival radius grows while the target stays out of reach, so a flyer circling it cannot
    // be stuck forever. With arrivalDistance 1 and a slack of 4, a distance of 4.9 counts as
    // arrived.
    const float d = Vector3::Distance(ownTransform->position(), target);
    if (d < a.arrivalDistance + arrivalSlack) {
      ScheduleDecision(0);
      arrivalSlack = 0;
    } else {
      arrivalSlack += delta;
    }
  } else {
    arrivalSlack = 0;
  }
  Move();
  LevelModel();
}

// A glideMaxTime of 0 or less turns the limit off, and gliding then ends only through a later
// decision.
void SwarmFlyer::CheckGlideTimeOut() {
  if (!gliding || area->glideMaxTime <= 0) return;
  if (glideTimer > area->glideMaxTime) {
    Fly();
    glideTimer = 0;
  } else {
    glideTimer += area->frameDelta;
  }
}

// Both speeds are drawn now, not when Decide runs, so a delayed decision still changes the pace at
// once. A perched flyer is left alone.
void SwarmFlyer::ScheduleDecision(float delay) {
  if (perched) return;
  turnSpeed = Random::Range(area->minTurnSpeed, area->maxTurnSpeed);
  targetSpeed = Random::Range(area->minSpeed, area->maxSpeed);
  Invoke(kDecide, delay);
}

void SwarmFlyer::Decide() {
  // Clears any other queued Decide, so several requests collapse into one decision.
  CancelInvoke(kDecide);
  // A descent is always followed by Fly, as is the initial state, where descending is true.
  // Otherwise the chances apply in turn: with glideChance 0.2 and descendChance 0.5, 20% glide,
  // 40% descend and 40% fly.
  if (!descending) {
    if (Random::value() < area->glideChance) {
      Glide();
      return;
    }
    if (Random::value() < area->descendChance) {
      Descend();
      return;
    }
  }
  Fly();
}

void SwarmFlyer::Glide() {
  if (!moving) return;
  CrossFade(area->glideAnimation, 1.5f);
  target = RandomTarget();
  gliding = true;
}

void SwarmFlyer::Descend() {
  // target still holds the previous goal here, and the height test allows 25 units above it: with
  // an old target at 10, the beat slows for a flyer below 35.
  if (area->glideAnimation.empty()) {
    // No glide animation: slow the wing beat while below the old target's height.
    if (Ref<engine::Animation> anim = ModelAnimation())
      for (auto& state : anim->states())
        if (ownTransform->position().y < target.y + 25) state->set_speed(0.1f);
  } else {
    CrossFade(area->glideAnimation, 1.5f);
  }
  // The depth is taken off a normal target, so the goal can lie under the box. With a half height
  // of 3 and a depth of 7, it falls 4 to 10 units below the centre.
  target = RandomTarget() - Vector3(0, area->descendDepth, 0);
  descending = true;
}

void SwarmFlyer::Fly() {
  if (!moving) return;
  if (model) CrossFade(area->flyAnimation, 0.5f);
  gliding = false;
  // Must run before descending is cleared: a flyer coming out of a descent then beats at
  // maxAnimationSpeed, while others draw a random speed.
  RandomizeAnimationSpeeds();
  target = RandomTarget();
  descending = false;
}

void SwarmFlyer::RandomizeAnimationSpeeds() {
  Ref<engine::Animation> anim = ModelAnimation();
  if (!anim) return;
  for (auto& state : anim->states())
    state->set_speed(!descending && !perched ? Random::Range(area->minAnimationSpeed, area->maxAnimationSpeed)
                                             : area->maxAnimationSpeed);
}

void SwarmFlyer::RandomizeScale() {
  const float s = Random::Range(area->minScale, area->maxScale);
  transform()->set_localScale(Vector3(s, s, s));
}

// The centre is read at the moment of the call, so moving it affects later targets and not those
// already chosen.
Vector3 SwarmFlyer::RandomTarget() const {
  const SwarmArea& a = *area;
  const Vector3& h = a.areaHalfExtents;
  const float x = Random::Range(-h.x, h.x) + a.center.x;
  const float z = Random::Range(-h.z, h.z) + a.center.z;
  const float y = Random::Range(-h.y, h.y) + a.center.y;
  return Vector3(x, y, z);
}

void SwarmFlyer::Move() {
  SwarmArea& a = *area;
  const float delta = a.frameDelta;
  const Vector3 dir = target - ownTransform->position();
  // A zero direction gives LookRotation nothing to face, so the turn is skipped. A targetSpeed of
  // -1 or lower also switches steering off.
  if (targetSpeed > -1 && dir != Vector3::zero())
    ownTransform->set_rotation(
        Quaternion::Slerp(ownTransform->rotation(), Quaternion::LookRotation(dir), turnSpeed * delta));
  if (a.followCenter && Vector3::Distance(ownTransform->position(), a.center) < 1.0f) a.MoveCenter();
  // Closes part of the gap to targetSpeed: at a delta of 0.02 the factor is 0.05, taking 6 towards
  // 10 to 6.2. The clamp stops a long frame from overshooting.
  speed += (targetSpeed - speed) * Mathf::Clamp01(delta * 2.5f);
  if (!moving) return;
  // Travel follows the nose and not the straight line to the target, so the path curves as the
  // rotation catches up.
  ownTransform->set_position(ownTransform->position() + ownTransform->forward() * (speed * delta));
  if (avoidEnabled && a.avoidObstacles) Avoid();
}

// Rays follow the model's facing, but corrections go to the flyer's own transform. At a delta of
// 0.02 and a turnSpeed of 1.5, the default rates give 30 degrees of yaw, 9 of pitch and 0.06 units
// of climb.
void SwarmFlyer::Avoid() {
  const SwarmArea& a = *area;
  const float delta = a.frameDelta;
  const Vector3 origin = ownTransform->position();
  const engine::Transform& look = modelTransform ? *modelTransform : *ownTransform;
  const Vector3 f = look.forward();
  const Vector3 r = look.right();
  const Vector3 e = ownTransform->eulerAngles();
  const int mask = a.avoidLayers;
  float yaw = e.y;
  const float turn = static_cast<float>(a.avoidTurnRate) * delta * turnSpeed;
  bool hit = false;
  // The right-hand probe goes first and lowers the yaw on a hit; the left one is cast only if the
  // right is clear.
  if (engine::Physics::Raycast(origin, f + r * sideRayOffset, rayLength, mask)) {
    yaw = e.y - turn;
    hit = true;
  } else if (engine::Physics::Raycast(origin, f - r * sideRayOffset, rayLength, mask)) {
    yaw = e.y + turn;
    hit = true;
  }
  if (hit) ownTransform->set_rotation(Quaternion::Euler(e.x, yaw, e.z));
  const float pitch = static_cast<float>(a.verticalAvoidRate) * delta * turnSpeed;
  const float climb = static_cast<float>(a.verticalAvoidRate) * delta * 0.01f;
  // Ground wins over ceiling through the early return. Both rebuild the rotation from the angles
  // read at the top, passing in the new yaw so the sideways turn is not lost.
  if (a.avoidGround && !perched && engine::Physics::Raycast(origin, Vector3::down(), rayLength, mask)) {
    ownTransform->set_rotation(Quaternion::Euler(e.x - pitch, yaw, e.z));
    ownTransform->set_position(ownTransform->position() + Vector3(0, climb, 0));
    return;
  }
  if (a.avoidCeiling && !perched && engine::Physics::Raycast(origin, Vector3::up(), rayLength, mask)) {
    ownTransform->set_rotation(Quaternion::Euler(e.x + pitch, yaw, e.z));
    ownTransform->set_position(ownTransform->position() - Vector3(0, climb, 0));
  }
}

void SwarmFlyer::LevelModel() {
  if (!modelTransform) return;
  const SwarmArea& a = *area;
  const Vector3 local = modelTransform->localEulerAngles();
  const bool above = target.y > ownTransform->position().y;
  const bool counter =
      perched || (above && ((!gliding && a.levelWhileClimbing) || (gliding && a.levelWhileGlidingClimb)));
  // The negated pitch cancels the parent's tilt. A parent pitch of 330 gives -330, which LerpAngle
  // treats as 30 and approaches the short way round.
  const float goal = counter ? -ownTransform->localEulerAngles().x : 0.0f;
  const float p = Mathf::LerpAngle(local.x, goal, Mathf::Clamp01(a.frameDelta * 1.75f));
  modelTransform->set_localRotation(Quaternion::Euler(p, local.y, local.z));
}

// Decide is registered under the same constant that Invoke and CancelInvoke use, so the names
// cannot drift apart.
void SwarmFlyer::Declare(engine::Declaration<SwarmFlyer>& d) {
  d.Field("area", &SwarmFlyer::area)
      .ReadOnly("target", &SwarmFlyer::target)
      .ReadOnly("speed", &SwarmFlyer::speed)
      .ReadOnly("descending", &SwarmFlyer::descending)
      .ReadOnly("arrivalSlack", &SwarmFlyer::arrivalSlack)
      .ReadOnly("turnSpeed", &SwarmFlyer::turnSpeed)
      .ReadOnly("gliding", &SwarmFlyer::gliding)
      .ReadOnly("perched", &SwarmFlyer::perched)
      .ReadOnly("targetSpeed", &SwarmFlyer::targetSpeed)
      .ReadOnly("moving", &SwarmFlyer::moving)
      .Field("model", &SwarmFlyer::model)
      .Field("modelTransform", &SwarmFlyer::modelTransform)
      .ReadOnly("sideRayOffset", &SwarmFlyer::sideRayOffset)
      .ReadOnly("rayLength", &SwarmFlyer::rayLength)
      .ReadOnly("glideTimer", &SwarmFlyer::glideTimer)
      .ReadOnly("started", &SwarmFlyer::started)
      .ReadOnly("updateGroup", &SwarmFlyer::updateGroup)
      .ReadOnly("avoidEnabled", &SwarmFlyer::avoidEnabled)
      .Field("ownTransform", &SwarmFlyer::ownTransform)
      .Field("perchOffset", &SwarmFlyer::perchOffset)
      .Method(kDecide, &SwarmFlyer::Decide)
      .Method("Fly", &SwarmFlyer::Fly)
      .Method("Glide", &SwarmFlyer::Glide)
      .Method("Descend", &SwarmFlyer::Descend);
}

ENGINE_REGISTER(SwarmFlyer)

// ---- sounds --------------------------------------------------------------------------

void FlyerSoundPlayer::Start() {
  flyer = GetComponent<SwarmFlyer>();
  source = GetComponent<engine::AudioSource>();
  // The random first delay of 1 to 2 seconds spreads the ticks of flyers created together.
  InvokeRepeating("SoundTick", 1 + Random::value(), 1);
  // TakeOffCheck indexes its clips without an empty test, relying on being scheduled only when
  // there are some.
  if (!takeOffClips.empty()) InvokeRepeating("TakeOffCheck", 1, 0.01f);
}

// Needs a non-empty list, which SoundTick checks first. The integer range excludes its upper
// bound, so the index stays valid.
void FlyerSoundPlayer::PlayRandom(const std::vector<Ref<engine::AudioClip>>& clips) {
  source->set_clip(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))]);
  source->set_pitch(Random::Range(minPitch, maxPitch));
  source->set_volume(Random::Range(minVolume, maxVolume));
  source->Play();
}

void FlyerSoundPlayer::SoundTick() {
  if (!gameObject()->activeInHierarchy()) return;
  // A playing clip is never cut off here. At one tick a second, a chance of 0.05 means a call
  // about every 20 seconds of silence.
  if (!source->isPlaying() && !flightClips.empty() && Random::value() < flightChance && !flyer->perched) {
    PlayRandom(flightClips);
  } else if (!source->isPlaying() && !perchClips.empty() && Random::value() < perchChance && flyer->perched) {
    PlayRandom(perchClips);
    perchSoundPlayed = true;
  }
}

void FlyerSoundPlayer::TakeOffCheck() {
  if (!gameObject()->activeInHierarchy() || !perchSoundPlayed) return;
  // With perchChance 0.05 each check passes one time in ten, so at 0.01 second intervals the call
  // follows take-off after about a tenth of a second, plus the delay below.
  if (flyer->perched || !(Random::value() < 2 * perchChance)) return;
  source->set_clip(takeOffClips[static_cast<size_t>(Random::Range(0, static_cast<int>(takeOffClips.size())))]);
  source->set_volume(Random::Range(minVolume, maxVolume));
  StartCoroutine(PlayAfter(Random::value() * 0.2f));
  // Disarms the check, so another take-off call needs a new perch call first.
  perchSoundPlayed = false;
}

engine::IEnumerator FlyerSoundPlayer::PlayAfter(float delay) {
  co_yield engine::WaitForSeconds(delay);
  source->Play();
}

void FlyerSoundPlayer::Declare(engine::Declaration<FlyerSoundPlayer>& d) {
  d.Field("perchClips", &FlyerSoundPlayer::perchClips)
      .Field("perchChance", &FlyerSoundPlayer::perchChance)
      .Field("flightClips", &FlyerSoundPlayer::flightClips)
      .Field("flightChance", &FlyerSoundPlayer::flightChance)
      .Field("takeOffClips", &FlyerSoundPlayer::takeOffClips)
      .Field("minPitch", &FlyerSoundPlayer::minPitch)
      .Field("maxPitch", &FlyerSoundPlayer::maxPitch)
      .Field("minVolume", &FlyerSoundPlayer::minVolume)
      .Field("maxVolume", &FlyerSoundPlayer::maxVolume)
      .Field("flyer", &FlyerSoundPlayer::flyer)
      .Field("source", &FlyerSoundPlayer::source)
      .ReadOnly("perchSoundPlayed", &FlyerSoundPlayer::perchSoundPlayed)
      .Method("SoundTick", &FlyerSoundPlayer::SoundTick)
      .Method("TakeOffCheck", &FlyerSoundPlayer::TakeOffCheck);
}

ENGINE_REGISTER(FlyerSoundPlayer)

}  // namespace game
