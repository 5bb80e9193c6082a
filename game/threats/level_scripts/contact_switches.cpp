/*
 * Switches objects, layers, audio and look-at targets when tagged colliders cross trigger volumes.
 * Each handler tests the collider's tag first and does nothing for the rest, then acts at once;
 * only TagTriggerDestroy also has a delayed part, run as a coroutine. TagTriggerEvents is the one
 * that remembers contacts: entries and exits edit its set of props, and each qualifying entry
 * compares that set with the required list. Scene references are mostly used without a test, so
 * they must be assigned before the first contact.
 */
#include "game/threats/level_scripts/contact_switches.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/physics/collider.h"
#include "game/items/animated_door.h"
#include "game/player/smooth_look_at_target.h"

namespace game {

namespace {

bool IsPlayer(const engine::Collider& c) { return c.CompareTag(level_tags::kPlayer); }

// Matches by object identity, not by name or tag, so two props with the same name count
// separately.
bool Contains(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* go) {
  return std::any_of(list.begin(), list.end(), [go](const auto& r) { return r.get() == go; });
}

}  // namespace

void TagTriggerShow::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  objectA->SetActive(true);
  objectB->SetActive(true);
}

void TagTriggerShow::OnTriggerExit(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  objectA->SetActive(false);
  objectB->SetActive(false);
}

void TagTriggerShow::Declare(engine::Declaration<TagTriggerShow>& d) {
  d.Field("objectA", &TagTriggerShow::objectA).Field("objectB", &TagTriggerShow::objectB);
}
ENGINE_REGISTER(TagTriggerShow)

void TagTriggerToggle::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(level_tags::kToggle)) return;
  object->SetActive(true);
  engine::Debug::Log("Toggle volume: " + object->name() + " on", this);
}

void TagTriggerToggle::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(level_tags::kToggle)) return;
  object->SetActive(false);
  engine::Debug::Log("Toggle volume: " + object->name() + " off", this);
}

void TagTriggerToggle::Declare(engine::Declaration<TagTriggerToggle>& d) {
  d.Field("object", &TagTriggerToggle::object);
}
ENGINE_REGISTER(TagTriggerToggle)

void TagTriggerDestroy::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  objectA->SetActive(true);
  objectB->SetActive(true);
  objectC->SetActive(false);
  // Nothing cancels a routine already waiting, so each entry gets its own. Entries at 0 s and 5 s
  // bring C back at 11.3 s and again at 16.3 s.
  StartCoroutine(RestoreAndRemove());
}

engine::IEnumerator TagTriggerDestroy::RestoreAndRemove() {
  co_yield engine::WaitForSeconds(kDelay);
  objectC->SetActive(true);
  // An earlier contact's routine may have removed it already.
  if (removedObject) engine::Object::Destroy(removedObject);
}

void TagTriggerDestroy::Declare(engine::Declaration<TagTriggerDestroy>& d) {
  using T = TagTriggerDestroy;
  d.Field("objectA", &T::objectA)
      .Field("objectB", &T::objectB)
      .Field("objectC", &T::objectC)
      .Field("removedObject", &T::removedObject);
}
ENGINE_REGISTER(TagTriggerDestroy)

void TagTriggerEvents::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(level_tags::kGathering)) return;
  // A prop destroyed inside leaves no exit message: it is no longer present.
  std::erase_if(presentObjects, [](const auto& r) { return !r; });
  engine::GameObject* go = other.gameObjectPtr();
  // Listed props only, each once: a prop with several tagged colliders sends several entries but
  // must not fill the set twice.
  if (Contains(requiredObjects, go) && !Contains(presentObjects, go)) presentObjects.emplace_back(go);
  // Tested even when the entering prop is not on the list or was already inside, which is why
  // completion can repeat.
  if (AllPresent()) Complete();
}

void TagTriggerEvents::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(level_tags::kGathering)) return;
  const engine::GameObject* go = other.gameObjectPtr();
  // Leaving only shrinks the set. What Complete switched, including the layers, stays as it is.
  std::erase_if(presentObjects, [go](const auto& r) { return r.get() == go; });
}

// Looks for each required prop in the present set and stops at the first one absent: with three
// required and two inside the result is false. An empty required list gives true, so then any
// gatherable that enters completes the volume.
bool TagTriggerEvents::AllPresent() const {
  return std::all_of(requiredObjects.begin(), requiredObjects.end(),
                     [this](const auto& r) { return Contains(presentObjects, r.get()); });
}

void TagTriggerEvents::Complete() {
  engine::Debug::Log("Gathering volume: all " + std::to_string(requiredObjects.size()) + " props are in", this);
  hiddenObject->SetActive(false);
  shownObject->SetActive(true);
  relayeredObject->set_layer(kRelayeredLayer);
  // OnTriggerEnter drops destroyed props before it gets here, so these references can be used
  // without a test.
  for (auto& go : presentObjects) go->set_layer(kPresentLayer);
}

void TagTriggerEvents::Declare(engine::Declaration<TagTriggerEvents>& d) {
  using T = TagTriggerEvents;
  // presentObjects is filled by contacts at run time, so it is exposed read-only while the rest is
  // scene data.
  d.Field("requiredObjects", &T::requiredObjects)
      .Field("hiddenObject", &T::hiddenObject)
      .Field("shownObject", &T::shownObject)
      .Field("relayeredObject", &T::relayeredObject)
      .ReadOnly("presentObjects", &T::presentObjects);
}
ENGINE_REGISTER(TagTriggerEvents)

void TagBehaviourToggle::Start() { audioSource = GetComponentInParent<engine::AudioSource>(); }

void TagBehaviourToggle::OnTriggerEnter(engine::Collider& other) {
  // The source was looked up once in Start; one added to the hierarchy later is not picked up.
  if (IsPlayer(other)) audioSource->set_enabled(true);
}

void TagBehaviourToggle::OnTriggerExit(engine::Collider& other) {
  if (IsPlayer(other)) audioSource->set_enabled(false);
}

void TagBehaviourToggle::Declare(engine::Declaration<TagBehaviourToggle>& d) {
  d.ReadOnly("audioSource", &TagBehaviourToggle::audioSource);
}
ENGINE_REGISTER(TagBehaviourToggle)

void TagTriggerProbe::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(level_tags::kCarrier)) return;
  // The target is the volume's parent, so the volume has to be a child of the thing to look at. A
  // carrier without a turner is ignored.
  if (auto look = other.GetComponent<SmoothLookAtTarget>()) look->SetTarget(transform()->parent());
}

void TagTriggerProbe::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(level_tags::kCarrier)) return;
  if (auto look = other.GetComponent<SmoothLookAtTarget>()) look->ClearTarget();
}

void TagTriggerProbe::Declare(engine::Declaration<TagTriggerProbe>&) {}
ENGINE_REGISTER(TagTriggerProbe)

void DoorKeyTrigger::OnTriggerEnter(engine::Collider& other) {
  // The tag is data of each instance, so different triggers can answer to different keys.
  if (other.gameObjectPtr()->tag() == keyTag) Collect();
}

// Takes no collider and is declared by name, so it can also be called without a contact. The door
// object must carry an AnimatedDoor, since the lookup is not tested.
void DoorKeyTrigger::Collect() {
  door->GetComponent<AnimatedDoor>()->GiveKey();
  // Removes the whole object rather than this component, and comes last because the door must have
  // its key first.
  engine::Object::Destroy(gameObject());
}

void DoorKeyTrigger::Declare(engine::Declaration<DoorKeyTrigger>& d) {
  d.Field("keyTag", &DoorKeyTrigger::keyTag).Field("door", &DoorKeyTrigger::door).Method("Collect", &DoorKeyTrigger::Collect);
}
ENGINE_REGISTER(DoorKeyTrigger)

}  // namespace game
