#pragma once
// A stationary character that watches for the player: in clear sight within the notice
// range it turns its head after the player and mutters voice lines; closer still it
// catches the player (alarm, held items released, the player marked dead). Once alarmed
// (the shooting tools set the flag) it makes the killer hear it once and stays inert.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
template <class C>
class Declaration;
class Animation;
class AudioSource;
}  // namespace engine

namespace game {

class KillerAI;
class PlayerActionInput;
class PlayerCaptureHandler;
class SceneFlag;

class WatcherNpc : public engine::MonoBehaviour {
  ENGINE_OBJECT(WatcherNpc, engine::MonoBehaviour)

 public:
  static constexpr const char* kAlarmedState = "WatcherAlarmed";
  static constexpr const char* kCatchState = "WatcherCatch";
  static constexpr const char* kAfterCatchState = "WatcherAfterCatch";
  static constexpr float kCatchFade = 0.1f;
  static constexpr float kAfterCatchDelay = 2.0f;

  engine::Ref<engine::Behaviour> stopBehaviour;
  engine::Ref<engine::Behaviour> stopBehaviourSimple;
  engine::Ref<PlayerActionInput> actionInput;
  engine::Ref<KillerAI> killer;
  engine::Ref<engine::GameObject> alarmIndicator;
  engine::Ref<SceneFlag> linked;
  engine::Ref<engine::Transform> head;
  engine::Ref<engine::Animation> animation;
  std::string playerTag = "Player";
  bool alarmed = false;
  std::vector<engine::Ref<engine::AudioClip>> voiceClips;
  engine::Ref<engine::AudioSource> voiceSource;
  engine::Ref<engine::AudioSource> alarmSource;
  engine::Ref<PlayerCaptureHandler> player;
  float sightRange = 5.0f;
  float noticeRange = 3.8f;
  float catchRange = 2.3f;
  bool noticing = false;
  bool voicePending = false;
  float alarmDelay = 0.5f;
  bool canCatch = true;
  float voiceDelayMin = 4.0f;
  float voiceDelayMax = 8.0f;
  bool firstLinePending = true;
  bool alarmPending = true;

  void Update() override;

  void AlertKiller();
  void PlayAlarmSound();
  void KillPlayer();
  void ResetSight();

  engine::IEnumerator VoiceRoutine();
  engine::IEnumerator CatchRoutine();

  static void Declare(engine::Declaration<WatcherNpc>& d);

 private:
  void SightCheck();
  void CatchCheck(float distance);
  void LoseSight();
  // Every routine, and with them a voice line being waited for.
  void StopRoutines();
  void PlayRandomVoiceLine();
};

}  // namespace game
