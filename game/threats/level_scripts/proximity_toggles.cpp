/*
 * Switches lights, behaviours and whole objects by distance, swaps two behaviours and copies a
 * transform. ProximityActivator and ProximityEnabler measure every frame in Update.
 * CameraDistanceToggle uses timed calls by name instead, with a slow check for switching off and a
 * fast one for switching on. Thresholds differ between them: some leave the state alone at exactly
 * the radius, one counts it as inside.
 */
#include "game/threats/level_scripts/proximity_toggles.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "engine/data/declare.h"
#include "engine/render/camera.h"

namespace game {

void ProximityActivator::Start() {
  light = GetComponent<engine::Light>();
  if (!centre) centre = gameObject();
  if (auto found = engine::GameObject::FindWithTag(kWatchedTag)) {
    watchedObject = found;
    return;
  }
  // With nobody to watch, the component is looked up by its registered name and destroyed. An
  // unregistered name leaves it in place, and Update then returns early.
  const engine::TypeInfo* type = engine::TypeRegistry::Find(kRemovedType);
  if (auto removed = type ? gameObject()->GetComponent(*type) : nullptr) engine::Object::Destroy(removed);
}

void ProximityActivator::Update() {
  if (!watchedObject) return;  // nobody to watch: it is on its way out
  const engine::Vector3 watched = watchedObject->transform()->position();
  if (sameFloorOnly) {
    lastHeight = watched.y;
    // The edges count as outside: with a floor height of 0, a watched height of 1.9 passes and 2
    // switches the light off. The early return leaves lastDistance at its previous value.
    if (floorHeight <= lastHeight - kFloorBand || floorHeight >= lastHeight + kFloorBand) {
      light->set_enabled(false);
      return;
    }
  }
  lastDistance = engine::Vector3::Distance(watched, centre->transform()->position());
  // Both tests are strict, so at exactly the radius the light keeps its state.
  if (radius > lastDistance)
    light->set_enabled(true);
  else if (lastDistance > radius)
    light->set_enabled(false);
}

void ProximityActivator::Declare(engine::Declaration<ProximityActivator>& d) {
  using P = ProximityActivator;
  d.Field("centre", &P::centre)
      .Field("radius", &P::radius)
      .Field("floorHeight", &P::floorHeight)
      .Field("sameFloorOnly", &P::sameFloorOnly)
      .ReadOnly("lastDistance", &P::lastDistance)
      .ReadOnly("light", &P::light)
      .ReadOnly("watchedObject", &P::watchedObject)
      .ReadOnly("lastHeight", &P::lastHeight);
}
ENGINE_REGISTER(ProximityActivator)

void ProximityEnabler::Update() {
  // Once the target is gone the behaviour stays as it was last set.
  if (!target || !behaviour) return;
  const float distance = engine::Vector3::Distance(target->transform()->position(), transform()->position());
  behaviour->set_enabled(radius >= distance);
}

void ProximityEnabler::Declare(engine::Declaration<ProximityEnabler>& d) {
  d.Field("target", &ProximityEnabler::target)
      .Field("behaviour", &ProximityEnabler::behaviour)
      .Field("radius", &ProximityEnabler::radius);
}
ENGINE_REGISTER(ProximityEnabler)

void ProximityEnabler2::Declare(engine::Declaration<ProximityEnabler2>&) {}
ENGINE_REGISTER(ProximityEnabler2)

void CameraDistanceToggle::Start() {
  // Replaces any target assigned in the scene.
  if (useMainCamera) target = engine::Camera::main()->transform();
  // The random part spreads the checks of many objects over different frames. With an interval of
  // 10 the first check comes 10 to 20 s after the start, then one every 10 s.
  InvokeRepeating(kOffCheck, engine::Random::value() * slowInterval + slowInterval, slowInterval);
  InvokeRepeating(kOnCheck, engine::Random::value() * fastInterval + fastInterval, fastInterval);
  // With the default intervals this runs before the first distance check.
  Invoke(kStartHide, kStartHideDelay);
}

// Compared with the squared radius, which spares a square root.
float CameraDistanceToggle::SquaredDistance() const { return (transform()->position() - target->position()).sqrMagnitude(); }

// Wide enough that no radius overflows.
float CameraDistanceToggle::SquaredRadius() const {
  // A radius of 50000 squares to 2.5 billion, beyond a 32-bit int. Squaring also drops the sign,
  // so -5 acts like 5.
  return static_cast<float>(static_cast<int64_t>(radius) * static_cast<int64_t>(radius));
}

void CameraDistanceToggle::CheckFar() {
  // Strict here and in CheckNear, so at exactly the radius neither check acts and the object does
  // not flip back and forth.
  if (gameObject()->activeInHierarchy() && SquaredDistance() > SquaredRadius()) gameObject()->SetActive(false);
}

void CameraDistanceToggle::CheckNear() {
  if (!gameObject()->activeInHierarchy() && SquaredRadius() > SquaredDistance()) gameObject()->SetActive(true);
}

void CameraDistanceToggle::HideAtStart() {
  // Not permanent: CheckNear switches the object on again once the target is within the radius.
  if (hideAtStart) gameObject()->SetActive(false);
}

void CameraDistanceToggle::Declare(engine::Declaration<CameraDistanceToggle>& d) {
  using C = CameraDistanceToggle;
  // The timed calls in Start find their methods by these names, so both sides share the same
  // constants.
  d.Field("radius", &C::radius)
      .Field("target", &C::target)
      .Field("useMainCamera", &C::useMainCamera)
      .Field("slowInterval", &C::slowInterval)
      .Field("fastInterval", &C::fastInterval)
      .Field("hideAtStart", &C::hideAtStart)
      .Method(kOffCheck, &C::CheckFar)
      .Method(kOnCheck, &C::CheckNear)
      .Method(kStartHide, &C::HideAtStart);
}
ENGINE_REGISTER(CameraDistanceToggle)

void BehaviourToggle::ShowFirst() {
  // Exactly one of the two is on after either call; until the first call both keep their scene
  // state.
  behaviourA->set_enabled(true);
  behaviourB->set_enabled(false);
}

void BehaviourToggle::ShowSecond() {
  behaviourA->set_enabled(false);
  behaviourB->set_enabled(true);
}

void BehaviourToggle::Declare(engine::Declaration<BehaviourToggle>& d) {
  d.Field("behaviourA", &BehaviourToggle::behaviourA)
      .Field("behaviourB", &BehaviourToggle::behaviourB)
      .Method("ShowFirst", &BehaviourToggle::ShowFirst)
      .Method("ShowSecond", &BehaviourToggle::ShowSecond);
}
ENGINE_REGISTER(BehaviourToggle)

void TransformSnapper::Update() {
  // Copied afresh each frame, so a target that moves later in the same frame is followed one frame
  // behind. The target is touched only if a copy flag is set.
  if (copyPosition) transform()->set_position(target->position());
  if (copyRotation) transform()->set_rotation(target->rotation());
}

void TransformSnapper::Declare(engine::Declaration<TransformSnapper>& d) {
  d.Field("target", &TransformSnapper::target)
      .Field("copyPosition", &TransformSnapper::copyPosition)
      .Field("copyRotation", &TransformSnapper::copyRotation);
}
ENGINE_REGISTER(TransformSnapper)

}  // namespace game
