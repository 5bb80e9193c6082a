#pragma once
// The level's puzzle pieces: each is offered to the look ray only while the hands hold its
// one required item, acts once when used, and then counts a task, sets a condition of the
// escape or frees a part. The companions without an item gate follow at the end.
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/items/interactable_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class CountedRelease;
class CounterTriggeredEvent;
class ExitUseSequence;
class PlayerCaptureHandler;
class TimedHintTrigger;

// Targets that hide themselves a little after acting.
class HidingUseTarget : public InteractableItem {
  ENGINE_OBJECT(HidingUseTarget, InteractableItem)

 public:
  void HideSelf() { gameObject()->SetActive(false); }

  static void Declare(engine::Declaration<HidingUseTarget>& d);
};

class ReleaseCounterTarget : public HidingUseTarget {
  ENGINE_OBJECT(ReleaseCounterTarget, HidingUseTarget)

 public:
  engine::Ref<CounterTriggeredEvent> counter;
  engine::Ref<engine::Rigidbody> linkedBody;
  engine::Ref<engine::Rigidbody> ownBody;
  bool done = false;

  void Start() override;
  void Update() override;
  void Interact() override;

  static void Declare(engine::Declaration<ReleaseCounterTarget>& d);
};

class ReleaseTarget : public HidingUseTarget {
  ENGINE_OBJECT(ReleaseTarget, HidingUseTarget)

 public:
  engine::Ref<CountedRelease> countedRelease;
  engine::Ref<engine::Rigidbody> linkedBody;
  engine::Ref<engine::Rigidbody> ownBody;
  bool done = false;
  engine::Ref<engine::GameObject> linkedObject;

  void Start() override;
  void Update() override;
  void Interact() override;

  static void Declare(engine::Declaration<ReleaseTarget>& d);
};

class HeldCheckActivator : public InteractableItem {
  ENGINE_OBJECT(HeldCheckActivator, InteractableItem)

 public:
  engine::Ref<engine::GameObject> objectA;
  engine::Ref<ExitUseSequence> escape;
  engine::Ref<engine::GameObject> spare;
  engine::Ref<engine::GameObject> objectB;
  engine::Ref<engine::GameObject> objectC;
  bool done = false;

  void Update() override;
  void Interact() override;
  // By name: back to object A.
  void ShowA();

  static void Declare(engine::Declaration<HeldCheckActivator>& d);
};

class ItemUseTarget : public InteractableItem {
  ENGINE_OBJECT(ItemUseTarget, InteractableItem)

 public:
  static constexpr float kVolume = 0.75f;

  engine::Ref<ExitUseSequence> escape;
  bool done = false;

  void Update() override;
  void Interact() override;
  // A random target clip at `at`.
  static void PlayTargetClip(const engine::Component& at);

  static void Declare(engine::Declaration<ItemUseTarget>& d);
};

class LoopingSoundItem : public InteractableItem {
  ENGINE_OBJECT(LoopingSoundItem, InteractableItem)

 public:
  static constexpr float kPauseSeconds = 4.0f;

  engine::Ref<ExitUseSequence> escape;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Behaviour> behaviour1, behaviour2, behaviour3, behaviour4;
  bool started = false;

  void Update() override;
  void Interact() override;

  static void Declare(engine::Declaration<LoopingSoundItem>& d);

 private:
  engine::IEnumerator PauseRoutine();
};

class UseTargetThrow : public InteractableItem {
  ENGINE_OBJECT(UseTargetThrow, InteractableItem)

 public:
  engine::Ref<CountedRelease> countedRelease;
  engine::Ref<engine::Rigidbody> ownBody;
  bool done = false;
  engine::Ref<engine::GameObject> linkedObject;

  void Start() override;
  void Update() override;
  void Interact() override;

  static void Declare(engine::Declaration<UseTargetThrow>& d);
};

class UseTargetAnimator : public InteractableItem {
  ENGINE_OBJECT(UseTargetAnimator, InteractableItem)

 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> linkedObject;
  bool done = false;

  void Start() override;
  void Update() override;
  void Interact() override;

  static void Declare(engine::Declaration<UseTargetAnimator>& d);
};

// Stays usable while its item is held; clears the linked item's first flag on use.
class AnimatorFlagTarget : public InteractableItem {
  ENGINE_OBJECT(AnimatorFlagTarget, InteractableItem)

 public:
  engine::Ref<engine::Component> linkedItem;
  engine::Ref<engine::Animator> animator;
  bool done = false;

  void Start() override;
  void Update() override;
  void Interact() override;

  static void Declare(engine::Declaration<AnimatorFlagTarget>& d);
};

// Two actions share the renderer's three material slots; whichever finishes the pair
// counts the task. Each action's effect then repeats every 0.7 s.
class UseTargetMaterialSwap : public InteractableItem {
  ENGINE_OBJECT(UseTargetMaterialSwap, InteractableItem)

 public:
  static constexpr float kRepeatSeconds = 0.7f;
  static constexpr float kClipVolume = 0.3f;
  static constexpr const char* kRepeatA = "RepeatA";
  static constexpr const char* kRepeatB = "RepeatB";

  using Object = engine::Ref<engine::GameObject>;
  using Particles = engine::Ref<engine::ParticleSystem>;
  Object objectP, objectQ;
  Particles particlesP, particlesQ;
  Object objectR, objectS, objectT, objectU, objectV;
  Object spare;
  engine::Ref<engine::Renderer> renderer;
  engine::Ref<engine::Material> material0, material1, swapMaterial;
  bool doneA = false, doneB = false, used = false;

  void Start() override;
  void Update() override;
  void Interact() override { ActionB(); }
  // From the held-item animator.
  void ActionA();
  void ActionB();
  void RepeatA();
  void RepeatB();
  void ResetMaterials();

  static void Declare(engine::Declaration<UseTargetMaterialSwap>& d);

 private:
  void SetMaterialSlot(size_t slot);
};

// Held in place for 2 s with a thrown item; walking away breaks it off with a fade.
class UseTargetAudioSequence : public InteractableItem {
  ENGINE_OBJECT(UseTargetAudioSequence, InteractableItem)

 public:
  static constexpr float kHoldSeconds = 2.0f;
  static constexpr float kReach = 2.0f;
  static constexpr int kViewSlot = 20;

  engine::Ref<PlayerCaptureHandler> player;
  engine::Ref<engine::GameObject> objectW, objectX, objectY, objectZ;
  bool inProgress = false;
  bool done = false;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Coroutine fadeRoutine;

  void Start() override;
  void Update() override;
  void Interact() override;
  // By name.
  void HideYZ();

  static void Declare(engine::Declaration<UseTargetAudioSequence>& d);

 private:
  engine::IEnumerator HoldRoutine();
  engine::IEnumerator FadeRoutine();
  void RestartFade();
};

// ---- companions without an item gate ----

class CounterTriggeredEvent : public InteractableItem {
  ENGINE_OBJECT(CounterTriggeredEvent, InteractableItem)

 public:
  engine::Ref<TimedHintTrigger> hint;
  int count = 0;
  int target = 1;
  bool done = false;
  engine::Ref<engine::GameObject> objectToShow;
  std::string achievementId;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<CounterTriggeredEvent>& d);
};

class CountedRelease : public engine::MonoBehaviour {
  ENGINE_OBJECT(CountedRelease, engine::MonoBehaviour)

 public:
  static constexpr float kVolume = 0.5f;

  engine::Ref<CountedRelease> next;
  bool countNext = false;
  bool countTask = true;
  engine::Ref<engine::GameObject> linkedObject;
  engine::Ref<engine::Rigidbody> ownBody;
  int count = 0;

  void Start() override;
  void Release();

  static void Declare(engine::Declaration<CountedRelease>& d);
};

// A container whose child item is hidden from the look ray until it is opened.
class RevealingInteractable : public InteractableItem {
  ENGINE_OBJECT(RevealingInteractable, InteractableItem)

 public:
  int soundVariant = 0;
  engine::Ref<engine::Animator> animator;
  bool done = false;
  engine::Ref<InteractableItem> childInteractable;
  engine::Ref<engine::GameObject> objectToShow;

  void Start() override;
  void Interact() override;

  static void Declare(engine::Declaration<RevealingInteractable>& d);
};

// The escape's last condition.
class EscapeSwitch : public InteractableItem {
  ENGINE_OBJECT(EscapeSwitch, InteractableItem)

 public:
  engine::Ref<ExitUseSequence> escape;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::GameObject> objectToShow;

  void Interact() override;

  static void Declare(engine::Declaration<EscapeSwitch>& d);
};

}  // namespace game
