/*
 * Switches level objects between states: showing and hiding them, enabling behaviours, changing
 * layers and tags, or moving transforms. Most scripts act when the player interacts or when scene
 * data calls a method by its declared name; the probe, the hiding exit and the follower poll in
 * Update. The hiding switch keeps its state in its active flag, which the exit script reaches
 * through ExitIfHiding. Small local helpers let many of the object and behaviour links stay unset
 * and skip an undefined player layer.
 */
#include "game/items/minor_props.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/data/math_codecs.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/layer_mask.h"
#include "game/flow/unlock_switches.h"
#include "game/items/item_scripts.h"
#include "game/items/use_target_steps.h"
#include "game/threats/killer_ai.h"

namespace game {

namespace {

// Scene data may leave any of a script's objects unset; the rest still switch.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void Enable(const engine::Ref<engine::Behaviour>& behaviour, bool enabled) {
  if (behaviour) behaviour->set_enabled(enabled);
}

int PlayerLayer() {
  // NameToLayer gives a negative number for an undefined name. It is returned as it is, and
  // SetLayerIfKnown then leaves the object on its present layer.
  const int layer = engine::LayerMask::NameToLayer(TagLayerSwitcher::kPlayerLayer);
  if (layer < 0) engine::Debug::LogError(std::string("The layer '") + TagLayerSwitcher::kPlayerLayer + "' is not defined");
  return layer;
}

void SetLayerIfKnown(const engine::Ref<engine::GameObject>& object, int layer) {
  // Only the layer is checked here; the object itself must be set, unlike in Show and Enable.
  if (layer >= 0) object->set_layer(layer);
}

}  // namespace

void SelfHider::HideSelf() { gameObject()->SetActive(false); }

void SelfHider::Declare(engine::Declaration<SelfHider>& d) { d.Method(UseTargetSteps::kHideSelf, &SelfHider::HideSelf); }
ENGINE_REGISTER(SelfHider)

void AnimatorToggleItem::Interact() {
  animator->Play(UseStates::kOpen);
  animator->set_enabled(true);
  // Behaviours 2, 3 and 4 end disabled, 1 and 5 enabled. Nothing in this class switches them back.
  Enable(behaviour3, false);
  Enable(behaviour2, false);
  Enable(behaviour1, true);
  Enable(behaviour5, true);
  SetHoldState(static_cast<int>(HoldState::Unavailable), true);
  Enable(behaviour4, false);
}

void AnimatorToggleItem::Declare(engine::Declaration<AnimatorToggleItem>& d) {
  using T = AnimatorToggleItem;
  d.Field("animator", &T::animator)
      .Field("behaviour1", &T::behaviour1)
      .Field("behaviour2", &T::behaviour2)
      .Field("behaviour3", &T::behaviour3)
      .Field("behaviour4", &T::behaviour4)
      .Field("behaviour5", &T::behaviour5);
}
ENGINE_REGISTER(AnimatorToggleItem)

void AnimatorPlayItem::Interact() {
  animator->Play(UseStates::kUse);
  SetHoldState(static_cast<int>(HoldState::Unavailable), true);
}

void AnimatorPlayItem::Declare(engine::Declaration<AnimatorPlayItem>& d) { d.Field("animator", &AnimatorPlayItem::animator); }
ENGINE_REGISTER(AnimatorPlayItem)

void TagLayerSwitcher::Interact() {
  // E wins when both keys go down in the same frame. Pressing E again while hiding repeats Enter,
  // which sets the same values once more.
  if (engine::Input::GetKeyDown(engine::KeyCode::E)) Enter();
  else if (engine::Input::GetKeyDown(engine::KeyCode::Q)) ExitIfHiding();
}

// Q also throws and drops: out of hiding it must not switch anything, least of all
// enable behaviour B that a capture has turned off.
void TagLayerSwitcher::ExitIfHiding() {
  if (active) Exit();
}

void TagLayerSwitcher::Enter() {
  // Layer and tag change together: leaving either at the player's value would let a search by that
  // value still find the target.
  target->set_layer(0);
  target->set_tag(kHiddenTag);
  Show(objectV1, false);
  Show(objectV2, false);
  // The W objects are shown only while hiding, the V objects and behaviour B only outside it. Exit
  // must mirror each of these lines, or an object stays in the wrong state after leaving.
  for (auto* w : {&objectW1, &objectW2, &objectW3, &objectW4}) Show(*w, true);
  Enable(behaviourB, false);
  Show(objectW5, true);
  Show(objectV3, false);
  active = true;
}

void TagLayerSwitcher::Exit() {
  // If the player layer is undefined, the target stays on layer 0, but its tag, objects and
  // behaviour are still restored.
  SetLayerIfKnown(target, PlayerLayer());
  target->set_tag(KillerAI::kPlayerTag);
  Show(objectV1, true);
  Show(objectV2, true);
  for (auto* w : {&objectW1, &objectW2, &objectW3, &objectW4, &objectW5}) Show(*w, false);
  Show(objectV3, true);
  Enable(behaviourB, true);
  active = false;
}

void TagLayerSwitcher::Declare(engine::Declaration<TagLayerSwitcher>& d) {
  using T = TagLayerSwitcher;
  // The method strings are what callers by name use, so renaming one breaks the links that hold
  // the old name. Calling Exit by name skips the active test that Q goes through.
  d.Field("active", &T::active)
      .Field("target", &T::target)
      .Field("objectV1", &T::objectV1)
      .Field("objectW1", &T::objectW1)
      .Field("objectW2", &T::objectW2)
      .Field("objectW3", &T::objectW3)
      .Field("objectW4", &T::objectW4)
      .Field("behaviourB", &T::behaviourB)
      .Field("objectV2", &T::objectV2)
      .Field("objectW5", &T::objectW5)
      .Field("objectV3", &T::objectV3)
      .Method(kEnter, &T::Enter)
      .Method("Exit", &T::Exit);
}
ENGINE_REGISTER(TagLayerSwitcher)

void TagLayerSwitchExit::Update() {
  // The switcher's Interact may see the same key press in this frame. Whichever runs second finds
  // active already false and does nothing.
  if (engine::Input::GetKeyDown(engine::KeyCode::Q)) switcher->ExitIfHiding();
}

void TagLayerSwitchExit::Declare(engine::Declaration<TagLayerSwitchExit>& d) {
  d.Field("switcher", &TagLayerSwitchExit::switcher);
}
ENGINE_REGISTER(TagLayerSwitchExit)

// Without the switches (a level started on its own) nothing has been bought.
void UnlockGatedObject::Start() {
  // Decided once at start-up: a later change of switchFive does not show or hide the object.
  gameObject()->SetActive(UnlockSwitches::instance && UnlockSwitches::instance->switchFive);
}
ENGINE_REGISTER(UnlockGatedObject)

void LinkedObjectHider::Start() {
  // Without a switch on the same object, or with its link unset, nothing happens.
  if (auto s = GetComponent<SwitchInteractable>(); s && s->linkedObject) s->linkedObject->SetActive(false);
}
ENGINE_REGISTER(LinkedObjectHider)

void ObjectHider::Hide() { object->SetActive(false); }

void ObjectHider::Declare(engine::Declaration<ObjectHider>& d) {
  d.Field("object", &ObjectHider::object).Method(kHide, &ObjectHider::Hide);
}
ENGINE_REGISTER(ObjectHider)

void LayerSwitcher::Switch() {
  for (auto* b : {&behaviour1, &behaviour2, &behaviour3}) Enable(*b, true);
  Enable(behaviour4, false);
  SetLayerIfKnown(objectL, PlayerLayer());
}

// Undoes only the layer part of Switch; the four behaviours keep the state Switch gave them.
void LayerSwitcher::ResetLayer() { objectL->set_layer(0); }

// Within this class the name hides the file's helper Show, so an unqualified call with an object
// and a flag would not compile here.
void LayerSwitcher::Show() { objectS->SetActive(true); }

void LayerSwitcher::Declare(engine::Declaration<LayerSwitcher>& d) {
  using T = LayerSwitcher;
  // ResetLayer is known to callers as "Reset", not by its C++ name.
  d.Field("behaviour1", &T::behaviour1)
      .Field("behaviour2", &T::behaviour2)
      .Field("behaviour3", &T::behaviour3)
      .Field("behaviour4", &T::behaviour4)
      .Field("objectS", &T::objectS)
      .Field("objectL", &T::objectL)
      .Method("Switch", &T::Switch)
      .Method("Reset", &T::ResetLayer)
      .Method("Show", &T::Show);
}
ENGINE_REGISTER(LayerSwitcher)

void ActiveStateProbe::Update() {
  if (done) return;
  // Unset entries are skipped, so an empty list, or one with only unset entries, fires on the
  // first Update. An object counts only when its parents are active too.
  for (const auto& o : objects)
    if (o && !o->activeInHierarchy()) return;
  // Set before the call, so a handler that leads back here or throws cannot make the event fire
  // twice.
  done = true;
  onAllActive.Invoke();
}

void ActiveStateProbe::Declare(engine::Declaration<ActiveStateProbe>& d) {
  d.Field("objects", &ActiveStateProbe::objects)
      .Field("onAllActive", &ActiveStateProbe::onAllActive)
      .Field("done", &ActiveStateProbe::done);
}
ENGINE_REGISTER(ActiveStateProbe)

void AttachToParent::Start() {
  engine::Transform& t = *transform();
  // Parent first: the position and angles that follow are relative to it, and they replace
  // whatever local pose the parenting produced.
  t.SetParent(parent);
  t.set_localPosition(localPosition);
  t.set_localEulerAngles(localRotation);
}

void AttachToParent::Declare(engine::Declaration<AttachToParent>& d) {
  d.Field("parent", &AttachToParent::parent)
      .Field("localPosition", &AttachToParent::localPosition)
      .Field("localRotation", &AttachToParent::localRotation);
}
ENGINE_REGISTER(AttachToParent)

void SmoothFollow::Start() { transform()->SetParent(nullptr, true); }

void SmoothFollow::Update() {
  if (!follow) return;
  engine::Transform& t = *transform();
  const engine::Transform& goal = *target;
  // Position is copied exactly, only the rotation is eased. Start has detached the object, so no
  // parent moves it as well.
  t.set_position(goal.position());
  // The factor is the share of the remaining turn made this frame. At speed 10 and 0.02 seconds it
  // is 0.2, so 90 degrees shrink to 72, then 57.6; from 0.1 seconds on, the whole turn is made at
  // once.
  t.set_rotation(engine::Quaternion::Slerp(t.rotation(), goal.rotation(), engine::Time::deltaTime() * speed));
}

void SmoothFollow::Declare(engine::Declaration<SmoothFollow>& d) {
  d.Field("target", &SmoothFollow::target).Field("follow", &SmoothFollow::follow).Field("speed", &SmoothFollow::speed);
}
ENGINE_REGISTER(SmoothFollow)

}  // namespace game
