#pragma once
// The killer: moves on the navigation mesh through the agent on its object, switches
// between its patrol, investigate and search behaviours, hears noise (HearNoise is the
// one entry of every noise), attacks and catches the player its vision sees, can be
// knocked out and recovers at the patrol point farthest from the player, and paces its
// footsteps.
//
// Partners are found in the scene at start-up. The capture handler, the vision and the
// state behaviours must be there; the music director, the exit sequence, the joystick,
// the motor and the jump scare are used when the level has them.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_messages.h"

namespace engine {
template <class C>
class Declaration;
class Animator;
class Collider;
class Material;
class NavMeshAgent;
class Renderer;
}  // namespace engine

namespace game {

class CameraLookAtTarget;
class CarryableObject;
class EnemyVoice;
class FirstPersonMotor;
class KillerFootsteps;
class KillerInvestigateState;
class KillerPatrolState;
class KillerSearchState;
class KillerVision;
class LevelExitSequence;
class MusicDirector;
class PlayerCaptureHandler;
class RigidbodyMouseDrag;
class VirtualJoystick;

class KillerAI : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(KillerAI, engine::MonoBehaviour)

 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kHidingSpotTag = "HidingSpot";
  // The floor layer that the footsteps and the pursuit's ground probe look for, and the
  // second layer of that probe, whose objects stand for their own position.
  static constexpr const char* kGroundLayer = "Default";
  static constexpr const char* kGroundObjectLayer = "Item";
  // The integer animator parameter: 0 normal, 1 pause or search, 2 caught, 999 attack.
  static constexpr const char* kStateParameter = "State";
  static constexpr int kStateNormal = 0, kStatePause = 1, kStateCaught = 2, kStateAttack = 999;
  // The first patrol starts this long after start-up unless something comes first.
  static constexpr float kFirstPatrolDelay = 40.0f;
  // The animation plays this much faster than the move speed, so feet do not slide.
  static constexpr float kAnimatorSpeedPerMoveSpeed = 1.23f;

  // Settings and state, in declaration order.
  bool attacking = false;
  float strikeDelay = 1.0f;
  float chaseAfterStrike = 3.0f;
  float senseRange = 20.0f;
  engine::Ref<engine::GameObject> calmIndicator;
  engine::Ref<engine::GameObject> huntIndicator;
  bool huntsPlayer = false;
  float walkSpeed = 0.0f;
  float runSpeed = 0.0f;
  float searchUnit = 0.0f;
  float knockOutTime = 0.0f;
  // Walk speed, run speed, search unit and knock-out time per mode, mode 4 first.
  float walkSpeed4 = 0, runSpeed4 = 0, searchUnit4 = 0, knockOutTime4 = 0;
  float walkSpeed3 = 0, runSpeed3 = 0, searchUnit3 = 0, knockOutTime3 = 0;
  float walkSpeed2 = 0, runSpeed2 = 0, searchUnit2 = 0, knockOutTime2 = 0;
  float walkSpeed1 = 0, runSpeed1 = 0, searchUnit1 = 0, knockOutTime1 = 0;
  float walkSpeed0 = 0, runSpeed0 = 0, searchUnit0 = 0, knockOutTime0 = 0;
  engine::Ref<engine::Transform> eye;
  engine::Ref<engine::Material> normalMaterial;
  engine::Ref<engine::Material> fadeMaterial;
  engine::Ref<engine::AudioSource> dragSound;
  engine::Ref<engine::AudioSource> footstepSource;
  engine::Ref<engine::Renderer> bodyRenderer1;
  engine::Ref<engine::Renderer> bodyRenderer2;
  engine::Ref<engine::Renderer> bodyRenderer3;
  engine::Ref<engine::Transform> respawnPoint;
  float pauseTime = 0.0f;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Vector3 lastDestination;
  // No destination has been handed out yet, so no noise can be "near" it.
  bool hasLastDestination = false;
  engine::Ref<engine::MonoBehaviour> activeState;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> animatorHolder;
  float savedAnimatorSpeed = 0.0f;
  engine::Ref<KillerPatrolState> patrolState;
  engine::Ref<KillerSearchState> searchState;
  engine::Ref<KillerInvestigateState> investigateState;
  bool patrolArmed = false;
  bool caught = false;
  engine::Ref<PlayerCaptureHandler> capture;
  bool knockedOut = false;
  engine::Ref<KillerVision> vision;
  bool chasing = false;
  bool playerDying = false;
  engine::Ref<CameraLookAtTarget> lookAt;
  engine::Ref<VirtualJoystick> joystick;
  engine::Ref<FirstPersonMotor> motor;
  engine::Ref<KillerFootsteps> footsteps;
  float stepLength = 0.8f;
  float lastStepTime = 0.0f;
  engine::Ref<MusicDirector> music;
  engine::Ref<LevelExitSequence> exit;
  engine::Ref<engine::Collider> searchCollider;
  bool playerInContact = false;
  engine::Ref<EnemyVoice> voice;
  bool subdued = false;
  bool catchReady = true;
  int animState = 0;
  // Every body part in the scene at start-up; a knock-out turns their physics on.
  std::vector<engine::Ref<CarryableObject>> carryables;
  // The body drag tool on the killer's own object, enabled only while knocked out.
  engine::Ref<RigidbodyMouseDrag> bodyDrag;

  // Engine messages.
  void Start() override;
  void Update() override;
  // Loops the drag sound while the knocked-out body is dragged and the player moves.
  void UpdateDragSound();
  void OnTriggerEnter(engine::Collider& other) override { OnPlayerContactEnter(other); }
  void OnTriggerExit(engine::Collider& other) override { OnPlayerContactExit(other); }
  void OnTriggerStay(engine::Collider& other) override { OnHidingSpotContact(other); }

  void HearNoise(const engine::Ref<engine::Transform>& source, bool force);
  // Cone 0: narrow, chasing; 1: narrow; 2: wide.
  void GoTo(const engine::Vector3& target, int cone);
  void SetState(const engine::Ref<engine::MonoBehaviour>& state);
  // The active state behaviour's class name; null before the first state.
  nlohmann::json ActiveStateName() const;
  // 0 walk, 1 run.
  void SetMoveSpeed(int kind);
  bool HasArrived() const;
  void StopAgent();
  void ResumeAgent();
  bool CanSensePlayer() const;
  void Catch();
  void KillPlayer();
  void SetKnockedOut(bool ko);
  engine::Vector3 FarthestPatrolPoint() const;
  void EndCatch();
  void SetSearchCollider(bool on);
  void Warp(const engine::Vector3& position);
  void ReturnToPatrol();
  void StopChaseMusic();
  void ClearSubdued();
  void PauseAtHidingSpot();
  void ResumeAfterPause();
  void InspectHidingSpot(engine::Collider& spot);
  void OnPlayerContactEnter(engine::Collider& other);
  void OnPlayerContactExit(engine::Collider& other);
  void OnHidingSpotContact(engine::Collider& other);
  // The tag of the ground under the killer; empty when the probe finds none.
  std::string GroundTag() const;
  float StepInterval() const;
  engine::RaycastHit LinecastFromEye(const engine::Vector3& target, int mask) const;
  void ApplyModeSettings();
  void ApplyModeSettingsAndArm();

  engine::IEnumerator CatchRoutine();
  engine::IEnumerator RecoverRoutine();
  engine::IEnumerator FlashRoutine();

  // Helpers shared with the states and the vision.
  bool AgentUsable() const;
  void SetStateParameter(int value);
  void SetConeScale(float x);
  // Hands the agent a destination the killer chose itself.
  void SendAgent(const engine::Vector3& target);

  static void Declare(engine::Declaration<KillerAI>& d);

 private:
  engine::Coroutine recoverRoutine_;
  engine::Coroutine flashRoutine_;
};

}  // namespace game
