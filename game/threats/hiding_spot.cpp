/*
 * Open and Close drive the same set of parts in opposite directions: animator parameter, box size,
 * visuals, sound and navigation carving. The door collider is the exception, since Open makes it a
 * trigger at once but Close leaves it passable, and it turns solid only in OnTriggerExit or
 * SolidifyIfClear. Carving also lags behind, through a coroutine whose handle is kept so that a
 * later call can cancel it. Awake settles the resize setting and the starting state, and Start
 * finds the animator, killer and obstacle.
 */
#include "game/threats/hiding_spot.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "game/items/open_gate.h"
#include "game/items/sound_library.h"
#include "game/threats/killer_ai.h"
#include "game/threats/killer_state.h"

namespace game {

void HidingSpot::Awake() {
  doorCollider = GetComponent<engine::Collider>();
  // A resize without a box or a gate is a setting fault: the spot still opens, unresized.
  if (resizeBox && (!resizedBox || !AsOpenGate(gate.get()))) {
    engine::Debug::LogError("The hiding spot's box resize needs a box and a gate; it is left off", this);
    // ResizeApplies relies on this being cleared, as it uses the gate without a check.
    resizeBox = false;
  }
  if (resizeBox) {
    // Saved already here because the gate may open after the spot did: Open then left the box
    // alone, and Close must still have valid values to write back.
    savedBoxCenter = resizedBox->center();
    savedBoxSize = resizedBox->size();
  }
  SetHoldState(0, true);
  open = !startsClosed;
  // A trigger does not block bodies, so a spot that starts open can be walked through from the
  // start.
  if (doorCollider) doorCollider->set_isTrigger(open);
}

// The spot's own partners first: they do not hang on the caption the root looks up.
void HidingSpot::Start() {
  // The animator is expected on the direct parent; without one the door works but does not
  // animate.
  if (engine::Transform* parent = transform()->parent().get()) animator = parent->GetComponent<engine::Animator>();
  doorCollider = GetComponent<engine::Collider>();
  killer = engine::FindObjectOfType<KillerAI>();
  obstacle_ = GetComponent<engine::NavMeshObstacle>();
  if (useObstacle && !obstacle_) engine::Debug::LogError("The hiding spot carves but has no NavMeshObstacle", this);
  InteractableItem::Start();
}

void HidingSpot::Interact() {
  if (open) Close();
  else Open();
}

// The gate is asked on each call, so whether the box changes depends on its state at that moment.
bool HidingSpot::ResizeApplies() const { return resizeBox && AsOpenGate(gate.get())->IsOpen(); }

void HidingSpot::Open() {
  // The visuals hang on the same condition as the box, so with resizeBox off neither is swapped.
  if (ResizeApplies()) {
    savedBoxCenter = resizedBox->center();
    savedBoxSize = resizedBox->size();
    resizedBox->set_center(openBoxCenter);
    resizedBox->set_size(openBoxSize);
    if (closedVisual) closedVisual->SetActive(false);
    if (openVisual) openVisual->SetActive(true);
  }
  // A killer whose patrol is not armed is left in its present state.
  if (wakeKiller && killer && killer->patrolArmed) killer->SetState(killer->patrolState);
  SetStateParameter(1);
  if (doorCollider) doorCollider->set_isTrigger(true);
  open = true;
  if (SoundLibrary::instance)
    if (auto clip = SoundLibrary::PickFrom(SoundLibrary::instance->hidingSpotOpenClips))
      engine::AudioSource::PlayClipAtPoint(clip, transform()->position(), kSoundVolume);
  ShowToggled();
  // Restarting the wait makes the delay count from the latest opening and keeps a single carve
  // pending.
  if (carveRoutine_) StopCoroutine(carveRoutine_);
  carveRoutine_ = StartCoroutine(CarveLater());
}

void HidingSpot::Close() {
  // A close within the delay must not let the pending carve land on a closed spot.
  if (carveRoutine_) StopCoroutine(carveRoutine_);
  carveRoutine_ = engine::Coroutine();
  // Carving stops at once, while its start is delayed.
  if (useObstacle && obstacle_) obstacle_->set_carving(false);
  if (ResizeApplies()) {
    resizedBox->set_center(savedBoxCenter);
    resizedBox->set_size(savedBoxSize);
    if (closedVisual) closedVisual->SetActive(true);
    if (openVisual) openVisual->SetActive(false);
  }
  SetStateParameter(0);
  // OnTriggerExit reads this flag to decide whether the door may turn solid.
  open = false;
  if (SoundLibrary::instance && SoundLibrary::instance->hidingSpotCloseClip)
    engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->hidingSpotCloseClip, transform()->position(),
                                         kSoundVolume);
  ShowToggled();
}

engine::IEnumerator HidingSpot::CarveLater() {
  co_yield engine::WaitForSeconds(kCarveDelay);
  // The setting is tested after the wait, so switching useObstacle off within that second still
  // prevents the carve.
  if (useObstacle && obstacle_) obstacle_->set_carving(true);
}

bool HidingSpot::carving() const { return obstacle_ && obstacle_->carving(); }

void HidingSpot::SolidifyIfClear() {
  // The open flag is not tested, so the caller has to choose a moment when the spot is closed.
  if (!playerInDoorway && doorCollider) doorCollider->set_isTrigger(false);
}

void HidingSpot::OnTriggerEnter(engine::Collider& other) {
  // Noted whether the spot is open or closed, because a close may follow while the player is still
  // inside.
  if (other.CompareTag(KillerAI::kPlayerTag)) playerInDoorway = true;
}

void HidingSpot::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(KillerAI::kPlayerTag)) return;
  playerInDoorway = false;
  // If the spot is closed around a player in the doorway, the collider stays a trigger until this
  // exit makes it solid; leaving an open spot changes nothing.
  if (!open && doorCollider) doorCollider->set_isTrigger(false);
}

void HidingSpot::SetStateParameter(int value) {
  if (animator) animator->SetInteger(KillerAI::kStateParameter, value);
}

void HidingSpot::ShowToggled() {
  // Called on opening and on closing alike, and it only switches the object on.
  if (toggledObject) toggledObject->SetActive(true);
}

void HidingSpot::Declare(engine::Declaration<HidingSpot>& d) {
  using H = HidingSpot;
  // The animator, collider, killer and saved box values are not declared, since Awake and Start
  // fill them at run time.
  d.Field("useObstacle", &H::useObstacle)
      .Field("resizeBox", &H::resizeBox)
      .Field("gate", &H::gate)
      .Field("resizedBox", &H::resizedBox)
      .Field("toggledObject", &H::toggledObject)
      .Field("openBoxSize", &H::openBoxSize)
      .Field("openBoxCenter", &H::openBoxCenter)
      .Field("closedVisual", &H::closedVisual)
      .Field("openVisual", &H::openVisual)
      .Field("startsClosed", &H::startsClosed)
      .Field("wakeKiller", &H::wakeKiller)
      .ReadOnly("open", &H::open)
      .ReadOnly("playerInDoorway", &H::playerInDoorway)
      .ReadOnly("carving", &H::carving)
      .Method("Interact", &H::Interact)
      .Method("Open", &H::Open)
      .Method("Close", &H::Close)
      .Method("SolidifyIfClear", &H::SolidifyIfClear);
}

ENGINE_REGISTER(HidingSpot)

}  // namespace game
