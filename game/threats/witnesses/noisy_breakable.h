#pragma once
// An object that, once set off by the player or by a prop, keeps making the killer hear
// it, breaks once, may freeze the player for a few seconds and then destroys itself; and
// the shared object a player-set-off breakable shows for five seconds.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_messages.h"

namespace engine {
template <class C>
class Declaration;
class Animation;
}  // namespace engine

namespace game {

class FirstPersonMotor;
class KillerAI;
class PlayerCaptureHandler;
class SimpleCharacterMover;

class NoisyBreakable : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(NoisyBreakable, engine::MonoBehaviour)

 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kPropTag = "BreakingProp";
  static constexpr float kPropRemovalDelay = 1.5f;
  static constexpr float kExpiry = 250.0f;
  static constexpr float kSettleDelay = 1.0f;

  bool knocked = false;
  engine::Ref<PlayerCaptureHandler> player;
  bool setOffByProp = false;
  engine::Ref<KillerAI> killer;
  engine::Ref<engine::AudioClip> breakClip;
  engine::Ref<engine::AudioClip> finalClip;
  bool quiet = false;
  bool firstBreakPending = true;
  std::string breakAnimationName;
  engine::Ref<engine::Animation> animation;
  bool setOffByPlayer = false;
  bool triggered = false;
  float freezeTime = 3.5f;
  engine::Ref<FirstPersonMotor> motor;
  engine::Ref<SimpleCharacterMover> mover;
  std::string achievementId;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void Knock();
  void AlertKiller();

  engine::IEnumerator RemovalRoutine();
  engine::IEnumerator ExpiryRoutine();
  engine::IEnumerator SettleRoutine();

  static void Declare(engine::Declaration<NoisyBreakable>& d);

 private:
  void PlayBreak();
  void SetWalkersEnabled(bool on);
};

class TimedObjectReveal : public engine::MonoBehaviour {
  ENGINE_OBJECT(TimedObjectReveal, engine::MonoBehaviour)

 public:
  static constexpr const char* kTargetName = "Revealed Object";
  static constexpr float kShowTime = 5.0f;

  engine::Ref<engine::GameObject> target;
  bool busy = false;

  static inline engine::Ref<TimedObjectReveal> instance;

  void Start() override;
  void Reveal();
  engine::IEnumerator RevealRoutine();

  static void Declare(engine::Declaration<TimedObjectReveal>& d);
};

}  // namespace game
