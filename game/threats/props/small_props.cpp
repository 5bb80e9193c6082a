/*
 * Gives level objects small behaviours that work independently of each other, through the
 * component on their own object or the references in their fields. The physics ones act in
 * FixedUpdate on a body fetched in Awake, the turning ones work frame by frame or on call, and the
 * switches act at start-up, on a trigger or on a click. Only two reach into other game code: the
 * layer check takes its default layer name from the killer's sight layers, and the state switcher
 * reads the mode from the game context.
 */
#include "game/threats/props/small_props.h"

#include "engine/audio/audio_source.h"
#include "engine/core/local_clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/renderer.h"
#include "game/flow/game_context.h"
#include "game/threats/killer_vision.h"

namespace game {

using engine::Ref;
using engine::Vector3;

// ---- bodies --------------------------------------------------------------------------

void VelocityDamper::Awake() { body = GetComponent<engine::Rigidbody>(); }

// The fraction is lost per physics step, not per second: 0.1 keeps 0.9 of the velocity each step,
// which leaves about half a percent after 50 steps. 0 changes nothing and 1 stops the body at
// once.
void VelocityDamper::FixedUpdate() {
  body->set_velocity(body->velocity() * (1 - damping));
  body->set_angularVelocity(body->angularVelocity() * (1 - damping));
}

void VelocityDamper::Declare(engine::Declaration<VelocityDamper>& d) {
  d.Field("damping", &VelocityDamper::damping).Field("body", &VelocityDamper::body);
}

ENGINE_REGISTER(VelocityDamper)

void ForwardRangeKeeper::Awake() { body = GetComponent<engine::Rigidbody>(); }

// This is a soft limit: a fast body can overshoot a plane before the force turns it round. At z
// 0.5 the push is +10, at z 9 it is -10, and from 1 to 8 inclusive there is none. In Force mode
// the mass counts, so a heavy body comes back more slowly.
void ForwardRangeKeeper::FixedUpdate() {
  const float z = transform()->position().z;
  if (z < kNearZ) body->AddForce(Vector3(0, 0, kPush), engine::ForceMode::Force);
  else if (z > kFarZ) body->AddForce(Vector3(0, 0, -kPush), engine::ForceMode::Force);
}

void ForwardRangeKeeper::Declare(engine::Declaration<ForwardRangeKeeper>& d) {
  d.Field("body", &ForwardRangeKeeper::body);
}

ENGINE_REGISTER(ForwardRangeKeeper)

// ---- turning -------------------------------------------------------------------------

void Rotator::Update() {
  // This overwrites the field itself, so clearing useFixedSpeed later leaves the speed at 50 until
  // something sets it again.
  if (useFixedSpeed) speed = 50;
  transform()->Rotate(Vector3::up(), speed * engine::Time::deltaTime());
}

void Rotator::Declare(engine::Declaration<Rotator>& d) {
  d.Field("speed", &Rotator::speed).Field("useFixedSpeed", &Rotator::useFixedSpeed);
}

ENGINE_REGISTER(Rotator)

void ClockSecondHand::Start() { Show(); }
void ClockSecondHand::Update() { Show(); }

// The angle is worked out afresh from the clock on each call, so skipped frames add no drift.
// Second 15 gives 90 degrees and second 59 gives 354, about the hand's local x axis.
void ClockSecondHand::Show() {
  const float angle = 6.0f * static_cast<float>(engine::LocalClock::Now().second);
  hand->set_localRotation(engine::Quaternion::Euler(angle, 0, 0));
}

void ClockSecondHand::Declare(engine::Declaration<ClockSecondHand>& d) { d.Field("hand", &ClockSecondHand::hand); }

ENGINE_REGISTER(ClockSecondHand)

void SmoothLookAt::Awake() { instance = Ref<SmoothLookAt>(this); }

// Takes a snapshot of the target's position, which does not follow later movement. It has to run
// before TurnToward is called with useRemembered, and target must be set.
void SmoothLookAt::RememberTarget() { rememberedTarget = target->position(); }

// Makes one step of the turn, so the caller repeats it every frame. Each step covers a share of
// the angle still left, 6 percent at a frame time of 0.02 s, so the turn slows as it nears the
// aim. With useRemembered, t is not read.
void SmoothLookAt::TurnToward(const Ref<engine::Transform>& t, bool useRemembered) {
  const Vector3 aim = useRemembered ? rememberedTarget : t->position();
  Ref<engine::Transform> tt = turner->transform();
  tt->set_rotation(engine::Quaternion::Lerp(tt->rotation(), engine::Quaternion::LookRotation(aim - tt->position()),
                                            engine::Time::deltaTime() * 3));
}

void SmoothLookAt::Declare(engine::Declaration<SmoothLookAt>& d) {
  d.Field("turner", &SmoothLookAt::turner)
      .Field("target", &SmoothLookAt::target)
      .Field("rememberedTarget", &SmoothLookAt::rememberedTarget)
      .Method("RememberTarget", &SmoothLookAt::RememberTarget);
}

ENGINE_REGISTER(SmoothLookAt)

// ---- one-time and switches -----------------------------------------------------------

const char* LayerCheck::DefaultLayer() { return KillerVision::kSightLayers[6]; }

void LayerCheck::OnTriggerEnter(engine::Collider& other) {
  // The layer name is resolved on each entry, so a change to layerName takes effect at once. An
  // object on another layer does not use up the single play.
  if (played || other.gameObjectPtr()->layer() != engine::LayerMask::NameToLayer(layerName)) return;
  engine::AudioSource::PlayClipAtPoint(clip, transform()->position());
  played = true;
}

void LayerCheck::Declare(engine::Declaration<LayerCheck>& d) {
  d.Field("clip", &LayerCheck::clip).Field("layerName", &LayerCheck::layerName).Field("played", &LayerCheck::played);
}

ENGINE_REGISTER(LayerCheck)

void ClickActivator::Start() {
  if (companion) companion->SetActive(true);
}

void ClickActivator::Update() {
  // The press counts wherever the pointer is; nothing ties it to this object.
  if (engine::Input::GetMouseButtonDown(0) && ready) Activate();
}

// Does not test ready itself, so a direct call works during the cooldown too. With a cooldown of
// 30, a click at second 10 blocks further clicks until second 40, even when no target is set.
void ClickActivator::Activate() {
  if (target) target->SetActive(true);
  ready = false;
  // The string has to match the name given to Rearm in Declare, so rename both together.
  Invoke("Rearm", cooldown);
}

void ClickActivator::Rearm() { ready = true; }

void ClickActivator::Declare(engine::Declaration<ClickActivator>& d) {
  d.Field("target", &ClickActivator::target)
      .Field("companion", &ClickActivator::companion)
      .Field("cooldown", &ClickActivator::cooldown)
      .Field("ready", &ClickActivator::ready)
      .Method("Rearm", &ClickActivator::Rearm)
      .Method("Activate", &ClickActivator::Activate);
}

ENGINE_REGISTER(ClickActivator)

void StateSwitcher::Start() {
  if (!GameContext::instance) {
    // A level started on its own has no game context: leave both configurations alone.
    engine::Debug::LogWarning("state switcher: no game context, nothing switched", this);
    return;
  }
  Apply(GameContext::instance->modeBelowTwo);
}

// Sets both groups on every call, so it can be called again to change from one configuration to
// the other. References left unset are skipped.
void StateSwitcher::Apply(bool modeBelowTwo) {
  auto set = [](const Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
  };
  const bool a = modeBelowTwo;
  for (auto* on : {&object1, &object3, &object7, &object9, &object10, &object11}) set(*on, a);
  for (auto* off : {&object2, &object5, &object6, &object8, &object12, &object13}) set(*off, !a);
  // This one is a component, so its enabled flag is switched and its object stays active.
  if (behaviour4) behaviour4->set_enabled(!a);
}

void StateSwitcher::Declare(engine::Declaration<StateSwitcher>& d) {
  d.Field("object1", &StateSwitcher::object1)
      .Field("object2", &StateSwitcher::object2)
      .Field("object3", &StateSwitcher::object3)
      .Field("behaviour4", &StateSwitcher::behaviour4)
      .Field("object5", &StateSwitcher::object5)
      .Field("object6", &StateSwitcher::object6)
      .Field("object7", &StateSwitcher::object7)
      .Field("object8", &StateSwitcher::object8)
      .Field("object9", &StateSwitcher::object9)
      .Field("object10", &StateSwitcher::object10)
      .Field("object11", &StateSwitcher::object11)
      .Field("object12", &StateSwitcher::object12)
      .Field("object13", &StateSwitcher::object13);
}

ENGINE_REGISTER(StateSwitcher)

void RendererHider::Start() {
  // Only the drawing stops; the object stays active, so its colliders and other scripts go on
  // working.
  if (Ref<engine::Renderer> r = GetComponent<engine::Renderer>()) r->set_enabled(false);
}

void RendererHider::Declare(engine::Declaration<RendererHider>&) {}

ENGINE_REGISTER(RendererHider)

void ColliderSwap::Start() {
  // Any other mode leaves both colliders as the scene set them. B goes off before A comes on, so A
  // is not switched on while B is still enabled.
  if (mode != kSwapMode) return;
  if (colliderB) colliderB->set_enabled(false);
  if (colliderA) colliderA->set_enabled(true);
}

void ColliderSwap::Declare(engine::Declaration<ColliderSwap>& d) {
  d.Field("colliderA", &ColliderSwap::colliderA).Field("colliderB", &ColliderSwap::colliderB).Field("mode", &ColliderSwap::mode);
}

ENGINE_REGISTER(ColliderSwap)

void PlaceholderBehaviour::Declare(engine::Declaration<PlaceholderBehaviour>& d) {
  d.Field("valueA", &PlaceholderBehaviour::valueA).Field("valueB", &PlaceholderBehaviour::valueB);
}

ENGINE_REGISTER(PlaceholderBehaviour)

// ---- scene loaders -------------------------------------------------------------------

void FixedSceneLoader::LoadScene() { engine::SceneManager::LoadScene(kSceneIndex, engine::LoadSceneMode::Single); }

void FixedSceneLoader::Declare(engine::Declaration<FixedSceneLoader>& d) {
  d.Method("LoadScene", &FixedSceneLoader::LoadScene);
}

ENGINE_REGISTER(FixedSceneLoader)

void IndexedSceneLoader::LoadScene() { engine::SceneManager::LoadScene(sceneIndex, engine::LoadSceneMode::Single); }

void IndexedSceneLoader::Declare(engine::Declaration<IndexedSceneLoader>& d) {
  // The index is passed on as it stands, and the default 0 loads the first scene of the build.
  // Single mode replaces the scenes that are loaded.
  d.Field("sceneIndex", &IndexedSceneLoader::sceneIndex).Method("LoadScene", &IndexedSceneLoader::LoadScene);
}

ENGINE_REGISTER(IndexedSceneLoader)

}  // namespace game
