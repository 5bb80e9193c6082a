#pragma once
// The level's scripted ways of steering the killer: trigger volumes, scene events and one
// usable object that make it hear a noise, most also switching objects or playing a sound.
// All send the noise unforced, but the scripted event, which forces it while the killer
// chases.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_messages.h"
#include "game/items/interactable_item.h"

namespace engine {
template <class C>
class Declaration;
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class KillerAI;
class ParticleSequenceItem;
class PlayerCaptureHandler;

// Objects switched at a checkpoint, a noise at the player, a follow-up routine and the
// checkpoint key saved.
class CheckpointTrigger : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(CheckpointTrigger, engine::MonoBehaviour)

 public:
  static constexpr const char* kCheckpointKey = "checkpoint";

  engine::Ref<engine::GameObject> objectA, objectB, objectC, objectD;
  engine::Ref<KillerAI> killer;
  engine::Ref<engine::GameObject> objectE, objectF, objectG, objectH;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  // From scene events: the same, without saving the key.
  void Activate();
  engine::IEnumerator FollowUp();

  static void Declare(engine::Declaration<CheckpointTrigger>& d);

 private:
  engine::Coroutine followUp_;
};

class KillerTriggerZone : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(KillerTriggerZone, engine::MonoBehaviour)

 public:
  engine::Ref<engine::GameObject> objectA, objectB;
  engine::Ref<KillerAI> killer;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Declare(engine::Declaration<KillerTriggerZone>& d);
};

class TagAlertTrigger : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(TagAlertTrigger, engine::MonoBehaviour)

 public:
  engine::Ref<KillerAI> killer;
  engine::Ref<engine::Object> removed;
  engine::Ref<engine::GameObject> objectA, objectB;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Declare(engine::Declaration<TagAlertTrigger>& d);
};

class NoiseAlertTrigger : public engine::MonoBehaviour {
  ENGINE_OBJECT(NoiseAlertTrigger, engine::MonoBehaviour)

 public:
  engine::Ref<KillerAI> killer;

  void Start() override;
  void Alert();

  static void Declare(engine::Declaration<NoiseAlertTrigger>& d);
};

// Usable from within 2 units: moves the player to the farther of its two points, plays its
// animation and a looping sound, and while the killer chases forces it to the nearer point.
class ScriptedKillerEvent : public InteractableItem {
  ENGINE_OBJECT(ScriptedKillerEvent, InteractableItem)

 public:
  static constexpr const char* kEventState = "ScriptedEvent";
  static constexpr const char* kCompletion = "FinishEvent";
  static constexpr float kUseReach = 2.0f;
  static constexpr float kMoveSpeed = 3.0f;
  static constexpr float kCompletionDelay = 1.5f;
  static constexpr float kSoundVolume = 0.2f;

  engine::Ref<PlayerCaptureHandler> player;
  engine::Ref<KillerAI> killer;
  engine::Ref<engine::GameObject> holder;
  engine::Ref<engine::Transform> pointA, pointB;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::AudioSource> soundSource;

  void Start() override;
  void Update() override;
  void Interact() override;
  // Completion 1, scheduled by name; completion 2 is for an animation event.
  void FinishEvent();
  void PlayCaptureAnimation();

  static void Declare(engine::Declaration<ScriptedKillerEvent>& d);
};

class RandomNoiseSource : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(RandomNoiseSource, engine::MonoBehaviour)

 public:
  static constexpr float kVolume = 0.4f;

  engine::Ref<KillerAI> killer;
  engine::Ref<PlayerCaptureHandler> player;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void MakeNoise();

  static void Declare(engine::Declaration<RandomNoiseSource>& d);
};

class TimedNoiseTrigger : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(TimedNoiseTrigger, engine::MonoBehaviour)

 public:
  static constexpr float kSoundGap = 0.5f;
  static constexpr float kVolume = 0.15f;

  engine::Ref<KillerAI> killer;
  engine::Ref<ParticleSequenceItem> item;
  // Far in the past, so the first crossing sounds.
  float lastSoundTime = -1000.0f;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Declare(engine::Declaration<TimedNoiseTrigger>& d);
};

// Marks the object a timed noise maker sends the killer to.
class NoiseTargetMarker : public engine::MonoBehaviour {
  ENGINE_OBJECT(NoiseTargetMarker, engine::MonoBehaviour)

 public:
  static void Declare(engine::Declaration<NoiseTargetMarker>&) {}
};

class TimedNoiseMaker : public engine::MonoBehaviour {
  ENGINE_OBJECT(TimedNoiseMaker, engine::MonoBehaviour)

 public:
  float duration = 7.5f;
  bool running = false;
  // Raised once, on the first frame the count reaches the duration; only the main thread
  // subscribes, so a plain event serves.
  engine::Event<> TimerElapsed;
  engine::Ref<KillerAI> killer;
  float elapsed = 0.0f;

  void Start() override;
  void Update() override;
  void StartTimer();
  void StopTimer();
  void Alert();

  static void Declare(engine::Declaration<TimedNoiseMaker>& d);
};

class NoiseAlertAchievement : public engine::MonoBehaviour {
  ENGINE_OBJECT(NoiseAlertAchievement, engine::MonoBehaviour)

 public:
  static constexpr float kSoundStop = 5.0f;

  engine::Ref<engine::AudioSource> soundSource;
  engine::Ref<KillerAI> killer;
  std::string achievementId;

  void Start() override;
  engine::IEnumerator StopSound();
  void Alert();

  static void Declare(engine::Declaration<NoiseAlertAchievement>& d);
};

class TagSoundCue : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(TagSoundCue, engine::MonoBehaviour)

 public:
  // The first makes a noise and the sound, the second only the sound.
  static constexpr const char* kNoiseTag = "Player";
  static constexpr const char* kSoundTag = "Prop";

  engine::Ref<engine::AudioClip> clip;
  engine::Ref<KillerAI> killer;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Declare(engine::Declaration<TagSoundCue>& d);
};

// Makes no noise: hands a player contact to the capture handler.
class TagAnimatorTrigger : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(TagAnimatorTrigger, engine::MonoBehaviour)

 public:
  void OnTriggerEnter(engine::Collider& other) override;

  static void Declare(engine::Declaration<TagAnimatorTrigger>&) {}
};

}  // namespace game
