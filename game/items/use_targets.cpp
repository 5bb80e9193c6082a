/*
 * Holds puzzle targets that the player acts on, many of them with a certain item in hand. Their
 * usual pattern is that Update passes Gate a condition built from the held pickup and a done flag,
 * and Interact tests the flag again before it acts, so the effects happen once. Results leave
 * through shared state: a count on another object, the level exit's task count, or the escape
 * object's conditions 1 to 4. Count-driven objects finish the chain, one by polling its count each
 * frame and one by being released when a caller sees the total.
 */
#include "game/items/use_targets.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "game/flow/declared_field.h"
#include "game/flow/quality_settings_applier.h"
#include "game/flow/steam_achievements.h"
#include "game/items/exit_use_sequence.h"
#include "game/items/held_item_views.h"
#include "game/items/hud_texts.h"
#include "game/items/physics_items.h"
#include "game/items/pickup_view.h"
#include "game/items/player_view_marker.h"
#include "game/items/sound_library.h"
#include "game/items/use_target_steps.h"
#include "game/player/player_action_input.h"
#include "game/threats/player_capture_handler.h"

namespace game {

using Steps = UseTargetSteps;

namespace {

constexpr float kReleaseVolume = 0.35f;

// Dereferences the instance untested, so a SoundLibrary must have woken before a target plays a
// clip.
SoundLibrary& Library() { return *SoundLibrary::instance; }

// Needs a set reference, which is why objectToShow is tested before each call.
void Show(const engine::Ref<engine::GameObject>& o, bool on) { o->SetActive(on); }

}  // namespace

void HidingUseTarget::Declare(engine::Declaration<HidingUseTarget>& d) {
  // HideLater invokes HideSelf by name, so it is declared under that same constant.
  // ReleaseCounterTarget and ReleaseTarget call HideLater without declaring the method themselves.
  d.Method(Steps::kHideSelf, &HidingUseTarget::HideSelf);
}
ENGINE_REGISTER(HidingUseTarget)

// ---- ReleaseCounterTarget ----

void ReleaseCounterTarget::Start() {
  InteractableItem::Start();
  ownBody = GetComponent<engine::Rigidbody>();
}

void ReleaseCounterTarget::Update() { Gate(Steps::Holding<PickupView6>() && !done); }

void ReleaseCounterTarget::Interact() {
  // A second call before the hide delay ends would otherwise add to the counter again.
  if (done) return;
  if (counter) counter->count += 1;
  Steps::ReleaseBody(*linkedBody);
  Steps::ReleaseBody(*ownBody);
  done = true;
  Steps::ClipAtPoint(Library().releaseClip, *this, kReleaseVolume);
  Steps::HideLater(*this);
}

void ReleaseCounterTarget::Declare(engine::Declaration<ReleaseCounterTarget>& d) {
  using T = ReleaseCounterTarget;
  d.Field("counter", &T::counter)
      .Field("linkedBody", &T::linkedBody)
      .Field("ownBody", &T::ownBody)
      .Field("done", &T::done);
}
ENGINE_REGISTER(ReleaseCounterTarget)

// ---- ReleaseTarget ----

void ReleaseTarget::Start() {
  InteractableItem::Start();
  ownBody = GetComponent<engine::Rigidbody>();
}

void ReleaseTarget::Update() { Gate(Steps::Holding<PickupView5>() && !done); }

void ReleaseTarget::Interact() {
  if (done) return;
  countedRelease->count += 1;
  Steps::ReleaseBody(*linkedBody);
  Steps::ReleaseBody(*ownBody);
  done = true;
  Steps::PutOnDefaultLayer(linkedObject);
  Steps::ClipAtPoint(Library().releaseClip, *this, kReleaseVolume);
  Steps::HideLater(*this);
}

void ReleaseTarget::Declare(engine::Declaration<ReleaseTarget>& d) {
  using T = ReleaseTarget;
  d.Field("countedRelease", &T::countedRelease)
      .Field("linkedBody", &T::linkedBody)
      .Field("ownBody", &T::ownBody)
      .Field("done", &T::done)
      .Field("linkedObject", &T::linkedObject);
}
ENGINE_REGISTER(ReleaseTarget)

// ---- HeldCheckActivator ----

void HeldCheckActivator::Update() { Gate(Steps::Holding<PickupView1>() && !done); }

void HeldCheckActivator::Interact() {
  if (done) return;
  escape->condition2 = true;
  HeldItemViews::HideAllHeld();
  Show(objectC, false);
  Show(objectB, true);
  Show(objectA, false);
  done = true;
}

// Swaps B back for A after Interact has shown B. C stays hidden and done stays set, so this does
// not make the target usable again.
void HeldCheckActivator::ShowA() {
  Show(objectB, false);
  Show(objectA, true);
}

void HeldCheckActivator::Declare(engine::Declaration<HeldCheckActivator>& d) {
  using T = HeldCheckActivator;
  d.Field("objectA", &T::objectA)
      .Field("escape", &T::escape)
      .Field("spare", &T::spare)
      .Field("objectB", &T::objectB)
      .Field("objectC", &T::objectC)
      .Field("done", &T::done)
      .Method("ShowA", &T::ShowA);
}
ENGINE_REGISTER(HeldCheckActivator)

// ---- ItemUseTarget ----

void ItemUseTarget::Update() { Gate(Steps::Holding<PickupView7>() && !done); }

// Takes any component as the position, so the clip is not tied to this target. Each call draws
// anew from the list, and an empty list passes a null clip on.
void ItemUseTarget::PlayTargetClip(const engine::Component& at) {
  Steps::ClipAtPoint(SoundLibrary::PickFrom(Library().targetClips), at, kVolume);
}

void ItemUseTarget::Interact() {
  if (done) return;
  PlayTargetClip(*this);
  done = true;
  escape->actionInput->ReleaseAll();
  HeldItemViews::HideAllHeld();
  Show(escape->targetObject1, false);
  Show(escape->targetObject2, true);
  Show(escape->targetObject3, false);
  escape->condition3 = true;
}

void ItemUseTarget::Declare(engine::Declaration<ItemUseTarget>& d) {
  d.Field("escape", &ItemUseTarget::escape).Field("done", &ItemUseTarget::done);
}
ENGINE_REGISTER(ItemUseTarget)

// ---- LoopingSoundItem ----

void LoopingSoundItem::Update() { Gate(Steps::Holding<PickupView8>() && !started); }

void LoopingSoundItem::Interact() {
  if (started) return;
  // Set before the coroutine starts, so a second use during the pause cannot start another one.
  started = true;
  StartCoroutine(PauseRoutine());
}

// Loops the sound for the length of the pause with two control scripts switched off, then restores
// them and only then reports condition1.
engine::IEnumerator LoopingSoundItem::PauseRoutine() {
  audioSource->set_loop(true);
  audioSource->Play();
  // One pair per control scheme: the player's control scripts pause while it plays.
  const bool simple = QualitySettingsApplier::instance && QualitySettingsApplier::instance->simpleControls;
  // The pair is chosen once and kept across the wait, so the same two scripts come back on even if
  // the control scheme changes meanwhile. With no settings object, behaviour2 and behaviour1 are
  // taken.
  engine::Behaviour* first = simple ? behaviour3.get() : behaviour2.get();
  engine::Behaviour* second = simple ? behaviour4.get() : behaviour1.get();
  first->set_enabled(false);
  second->set_enabled(false);
  co_yield engine::WaitForSeconds(kPauseSeconds);
  audioSource->Stop();
  audioSource->set_loop(false);
  first->set_enabled(true);
  second->set_enabled(true);
  escape->condition1 = true;
}

void LoopingSoundItem::Declare(engine::Declaration<LoopingSoundItem>& d) {
  using T = LoopingSoundItem;
  d.Field("escape", &T::escape)
      .Field("audioSource", &T::audioSource)
      .Field("behaviour1", &T::behaviour1)
      .Field("behaviour2", &T::behaviour2)
      .Field("behaviour3", &T::behaviour3)
      .Field("behaviour4", &T::behaviour4)
      .Field("started", &T::started);
}
ENGINE_REGISTER(LoopingSoundItem)

// ---- UseTargetThrow ----

void UseTargetThrow::Start() {
  InteractableItem::Start();
  ownBody = GetComponent<engine::Rigidbody>();
}

void UseTargetThrow::Update() { Gate(Steps::Holding<PickupView16>() && !done); }

void UseTargetThrow::Interact() {
  if (done) return;
  // Released first, since a kinematic body does not take a velocity; the order of these two lines
  // matters.
  Steps::ReleaseBody(*ownBody);
  ownBody->set_velocity(engine::Vector3(0.0f, 0.0f, -0.5f));
  done = true;
  Steps::ClipAtPoint(Library().throwTargetClip, *this, 0.3f);
  Steps::PutOnDefaultLayer(linkedObject);
  countedRelease->count += 1;
  // Equality lets the release run once: the second target raises the count from 1 to 2 and
  // triggers it, while a third would make it 3 and pass by. CountedRelease::Release has no guard
  // of its own.
  if (countedRelease->count == 2) countedRelease->Release();
}

void UseTargetThrow::Declare(engine::Declaration<UseTargetThrow>& d) {
  using T = UseTargetThrow;
  d.Field("countedRelease", &T::countedRelease)
      .Field("ownBody", &T::ownBody)
      .Field("done", &T::done)
      .Field("linkedObject", &T::linkedObject);
}
ENGINE_REGISTER(UseTargetThrow)

// ---- UseTargetAnimator ----

void UseTargetAnimator::Start() {
  InteractableItem::Start();
  animator = GetComponentInParent<engine::Animator>();
}

void UseTargetAnimator::Update() { Gate(Steps::Holding<PickupView14>() && !done); }

void UseTargetAnimator::Interact() {
  if (done) return;
  animator->Play(UseStates::kOpen);
  done = true;
  Steps::ClipAtPoint(Library().releaseClip, *this, kReleaseVolume);
  Steps::PutOnDefaultLayer(linkedObject);
  Steps::CountTask();
}

void UseTargetAnimator::Declare(engine::Declaration<UseTargetAnimator>& d) {
  using T = UseTargetAnimator;
  d.Field("animator", &T::animator).Field("linkedObject", &T::linkedObject).Field("done", &T::done);
}
ENGINE_REGISTER(UseTargetAnimator)

// ---- AnimatorFlagTarget ----

void AnimatorFlagTarget::Start() {
  InteractableItem::Start();
  animator = GetComponentInParent<engine::Animator>();
}

void AnimatorFlagTarget::Update() { Gate(Steps::Holding<PickupView11>(), HoldState::State2); }

void AnimatorFlagTarget::Interact() {
  // The condition given to Gate above does not include done, so this test is what makes the use a
  // single one.
  if (done) return;
  animator->Play(UseStates::kUse);
  WriteDeclaredBool(*linkedItem, 0, false);
  done = true;
}

void AnimatorFlagTarget::Declare(engine::Declaration<AnimatorFlagTarget>& d) {
  using T = AnimatorFlagTarget;
  d.Field("linkedItem", &T::linkedItem).Field("animator", &T::animator).Field("done", &T::done);
}
ENGINE_REGISTER(AnimatorFlagTarget)

// ---- UseTargetMaterialSwap ----

void UseTargetMaterialSwap::Start() {
  InteractableItem::Start();
  renderer = GetComponent<engine::Renderer>();
}

void UseTargetMaterialSwap::Update() { Gate(Steps::Holding<PickupView11>() && !used, HoldState::State2); }

// Works on a copy of the renderer's list and hands the whole list back. Growing it to at least 3
// makes slots 1 and 2 valid: one material and slot 1 give the old material, swapMaterial and an
// empty entry. Longer lists keep their length.
void UseTargetMaterialSwap::SetMaterialSlot(size_t slot) {
  std::vector<engine::Ref<engine::Material>> m = renderer->sharedMaterials();
  m.resize(std::max<size_t>(m.size(), 3));
  m[slot] = swapMaterial;
  renderer->set_materials(m);
}

// One half of a two-part task. Each part sets its own flag and then looks at the other's, so
// whichever comes second counts the task: A alone finds doneB false and counts nothing, and B
// later finds doneA true and counts one. The guards keep either part from counting twice.
void UseTargetMaterialSwap::ActionA() {
  if (doneA) return;
  RepeatA();
  SetMaterialSlot(1);
  doneA = true;
  if (doneB) Steps::CountTask();
}

void UseTargetMaterialSwap::RepeatA() {
  Show(objectQ, true);
  particlesQ->Play();
  // Schedules itself again, so the particles keep replaying. Each outside call starts its own
  // chain, and the doneA guard keeps ActionA from starting a second.
  Invoke(kRepeatA, kRepeatSeconds);
}

void UseTargetMaterialSwap::ActionB() {
  if (used || doneB) return;
  used = true;
  RepeatB();
  Show(objectR, false);
  Show(objectU, true);
  Show(objectV, true);
  SetMaterialSlot(2);
  doneB = true;
  Steps::ClipAtPoint(Library().materialSwapClip, *this, kClipVolume);
  if (doneA) Steps::CountTask();
}

void UseTargetMaterialSwap::RepeatB() {
  Show(objectP, true);
  particlesP->Play();
  Steps::PutOnDefaultLayer(objectS);
  Invoke(kRepeatB, kRepeatSeconds);
}

void UseTargetMaterialSwap::ResetMaterials() {
  Show(objectR, true);
  Show(objectT, true);
  Show(objectU, false);
  Show(objectV, false);
  // Slots 1 and 2 are the ones SetMaterialSlot overwrites; both return to material1. The done
  // flags and the repeating particles are left as they are.
  renderer->set_materials({material0, material1, material1});
}

void UseTargetMaterialSwap::Declare(engine::Declaration<UseTargetMaterialSwap>& d) {
  using T = UseTargetMaterialSwap;
  d.Field("objectP", &T::objectP)
      .Field("objectQ", &T::objectQ)
      .Field("particlesP", &T::particlesP)
      .Field("particlesQ", &T::particlesQ)
      .Field("objectR", &T::objectR)
      .Field("objectS", &T::objectS)
      .Field("objectT", &T::objectT)
      .Field("objectU", &T::objectU)
      .Field("objectV", &T::objectV)
      .Field("spare", &T::spare)
      .Field("renderer", &T::renderer)
      .Field("material0", &T::material0)
      .Field("material1", &T::material1)
      .Field("swapMaterial", &T::swapMaterial)
      .Field("doneA", &T::doneA)
      .Field("doneB", &T::doneB)
      .Field("used", &T::used)
      .Method("ActionA", &T::ActionA)
      .Method(kRepeatA, &T::RepeatA)
      .Method(kRepeatB, &T::RepeatB)
      .Method("ResetMaterials", &T::ResetMaterials);
}
ENGINE_REGISTER(UseTargetMaterialSwap)

// ---- UseTargetAudioSequence ----

void UseTargetAudioSequence::Start() {
  InteractableItem::Start();
  player = engine::FindObjectOfType<PlayerCaptureHandler>();
  if (auto marker = engine::FindObjectOfType<PlayerViewMarker>()) audioSource = marker->GetComponent<engine::AudioSource>();
}

void UseTargetAudioSequence::Update() { Gate(Steps::Holding<TimedThrowPickup>() && !done, HoldState::State2); }

void UseTargetAudioSequence::Interact() {
  // A running hold and a finished one both block a new start; a cancelled hold clears inProgress
  // and can be tried again from zero.
  if (!inProgress && !done) StartCoroutine(HoldRoutine());
}

void UseTargetAudioSequence::RestartFade() {
  // Two fades at once would both write the volume, so the old one is stopped first.
  if (fadeRoutine) StopCoroutine(fadeRoutine);
  fadeRoutine = StartCoroutine(FadeRoutine());
}

// Checks once a frame until enough time has passed or the player is out of reach. Inside the loop
// only distance cancels it; the held item is not looked at again.
engine::IEnumerator UseTargetAudioSequence::HoldRoutine() {
  float elapsed = 0.0f;
  inProgress = true;
  HeldItemViews::ShowHeld(HeldItemViews::slots[kViewSlot], TakeStates::Use);
  for (;;) {
    const float d = engine::Vector3::Distance(player->transform()->position(), transform()->position());
    // Distance is tested before time, so stepping away in the very frame the time is full still
    // cancels.
    if (d >= kReach) {
      RestartFade();
      HeldItemViews::ShowHeld(HeldItemViews::slots[kViewSlot], TakeStates::End);
      inProgress = false;
      co_return;
    }
    if (elapsed >= kHoldSeconds) break;
    // A fade left over from a cancelled attempt would go on lowering the volume of this one.
    if (fadeRoutine) {
      StopCoroutine(fadeRoutine);
      fadeRoutine = engine::Coroutine();
    }
    // Starts the clip again whenever it runs out, so a clip shorter than the hold still covers it.
    // Full volume has to be set, since a finished fade leaves the source at 0.
    if (!audioSource->isPlaying()) {
      audioSource->set_clip(Library().holdUseClip);
      audioSource->set_volume(1.0f);
      audioSource->Play();
    }
    elapsed += engine::Time::deltaTime();
    co_yield nullptr;
  }
  RestartFade();
  Show(objectX, false);
  Show(objectY, true);
  Show(objectZ, true);
  inProgress = false;
  done = true;
  Steps::PutOnDefaultLayer(objectW);
  Steps::CountTask();
}

// Lowers the volume in a straight line over about a second: from 0.8, half a second in gives 0.4.
// The clamp stops a long frame from driving the value below 0. A source already at 0.01 or less
// skips the loop and is simply stopped.
engine::IEnumerator UseTargetAudioSequence::FadeRoutine() {
  const float start = audioSource->volume();
  float t = 0.0f;
  while (audioSource->volume() > 0.01f) {
    audioSource->set_volume(start * (1.0f - engine::Mathf::Clamp01(t)));
    co_yield nullptr;
    t += engine::Time::deltaTime();
  }
  audioSource->set_volume(0.0f);
  audioSource->Stop();
  // The handle is cleared so that later checks do not stop a coroutine that has already ended.
  fadeRoutine = engine::Coroutine();
}

void UseTargetAudioSequence::HideYZ() {
  Show(objectY, false);
  Show(objectZ, false);
}

void UseTargetAudioSequence::Declare(engine::Declaration<UseTargetAudioSequence>& d) {
  using T = UseTargetAudioSequence;
  d.Field("objectW", &T::objectW)
      .Field("objectX", &T::objectX)
      .Field("objectY", &T::objectY)
      .Field("objectZ", &T::objectZ)
      .Field("inProgress", &T::inProgress)
      .Field("done", &T::done)
      .Method("HideYZ", &T::HideYZ);
}
ENGINE_REGISTER(UseTargetAudioSequence)

// ---- CounterTriggeredEvent ----

void CounterTriggeredEvent::Start() {
  InteractableItem::Start();
  SetHoldState(static_cast<int>(HoldState::Available), true);
  SteamAchievements::LogState(achievementId);
}

void CounterTriggeredEvent::Update() {
  // The count must land on the target: with target 3, a count of 2 waits and 3 fires. done is
  // needed because the count can stay equal on later frames.
  if (count != target || done) return;
  if (hint) {
    hint->Stop();
    hint->Hide();
  }
  if (auto anim = GetComponent<engine::Animation>()) {
    anim->set_enabled(true);
    anim->Play();
  }
  done = true;
  SetHoldState(static_cast<int>(HoldState::Unavailable), true);
  if (auto source = GetComponent<engine::AudioSource>()) source->PlayOneShot(Library().useItemClip);
  if (objectToShow) Show(objectToShow, true);
  SteamAchievements::Unlock(achievementId);
}

void CounterTriggeredEvent::Declare(engine::Declaration<CounterTriggeredEvent>& d) {
  using T = CounterTriggeredEvent;
  d.Field("hint", &T::hint)
      .Field("count", &T::count)
      .Field("target", &T::target)
      .Field("done", &T::done)
      .Field("objectToShow", &T::objectToShow)
      .Field("achievementId", &T::achievementId);
}
ENGINE_REGISTER(CounterTriggeredEvent)

// ---- CountedRelease ----

void CountedRelease::Start() { ownBody = GetComponent<engine::Rigidbody>(); }

// Keeps no done flag, so callers decide when it runs; a second call would count again.
void CountedRelease::Release() {
  Steps::ReleaseBody(*ownBody);
  Steps::PutOnDefaultLayer(linkedObject);
  Steps::ClipAtPoint(Library().countedReleaseClip, *this, kVolume);
  if (countNext && next) next->count += 1;
  if (countTask) Steps::CountTask();
}

void CountedRelease::Declare(engine::Declaration<CountedRelease>& d) {
  using T = CountedRelease;
  d.Field("next", &T::next)
      .Field("countNext", &T::countNext)
      .Field("countTask", &T::countTask)
      .Field("linkedObject", &T::linkedObject)
      .Field("ownBody", &T::ownBody)
      .Field("count", &T::count)
      .Method("Release", &T::Release);
}
ENGINE_REGISTER(CountedRelease)

// ---- RevealingInteractable ----

void RevealingInteractable::Start() {
  InteractableItem::Start();
  animator = GetComponent<engine::Animator>();
  // Falls back to the parent's animator. Interact plays it untested, so one of the two must exist.
  if (!animator && transform()->parent()) animator = transform()->parent()->GetComponent<engine::Animator>();
  SetHoldState(static_cast<int>(HoldState::Available), true);
  if (transform()->childCount() > 0) {
    childInteractable = transform()->GetChild(0)->GetComponent<InteractableItem>();
    // Only the first direct child is looked at, and it stays unavailable until Interact opens this
    // item.
    if (childInteractable) childInteractable->SetHoldState(static_cast<int>(HoldState::Unavailable), true);
  }
}

void RevealingInteractable::Interact() {
  if (done) return;
  if (childInteractable) childInteractable->SetHoldState(static_cast<int>(HoldState::Available), true);
  animator->Play(UseStates::kOpen);
  done = true;
  SetHoldState(static_cast<int>(HoldState::Unavailable), true);
  if (objectToShow) Show(objectToShow, true);
  switch (soundVariant) {
    case 0: Steps::ClipAtPoint(Library().revealClipA, *this, 0.5f); break;
    case 1: Steps::ClipAtPoint(SoundLibrary::PickFrom(Library().revealClipsB), *this, 0.4f); break;
    case 2: Steps::ClipAtPoint(Library().revealClipC, *this, 0.15f); break;
    default: break;
  }
}

void RevealingInteractable::Declare(engine::Declaration<RevealingInteractable>& d) {
  using T = RevealingInteractable;
  d.Field("soundVariant", &T::soundVariant)
      .Field("animator", &T::animator)
      .Field("done", &T::done)
      .Field("childInteractable", &T::childInteractable)
      .Field("objectToShow", &T::objectToShow);
}
ENGINE_REGISTER(RevealingInteractable)

// ---- EscapeSwitch ----

void EscapeSwitch::Interact() {
  InteractableItem::Interact();
  escape->condition4 = true;
  if (audioSource) audioSource->Play();
  if (objectToShow) Show(objectToShow, true);
  // Comes last and also ends further use. A source on this object would be destroyed with it, so
  // audioSource has to sit on another one to play out.
  engine::Object::Destroy(gameObject());
}

void EscapeSwitch::Declare(engine::Declaration<EscapeSwitch>& d) {
  using T = EscapeSwitch;
  d.Field("escape", &T::escape).Field("audioSource", &T::audioSource).Field("objectToShow", &T::objectToShow);
}
ENGINE_REGISTER(EscapeSwitch)

}  // namespace game
