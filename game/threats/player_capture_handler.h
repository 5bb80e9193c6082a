#pragma once
// The player's side of being caught: a catch or a strike freezes the player and runs the
// death sequence (scare, death count, respawn, the killer sent back), and after more than
// five deaths the final sequence that leaves the level. Also the player-control services
// other scripts use: locking the controls with a controlled fall until the floor, moving
// the player to a point, and the ground point below the player.
//
// Partners are found at start-up; the ones a level lacks (HUD panels, scare, action input,
// music) are skipped, so the killer's own test level still runs a capture.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_messages.h"

namespace engine {
template <class C>
class Declaration;
class Animator;
class Camera;
}  // namespace engine

namespace game {

class BodyPartsScatter;
class CameraLookAtTarget;
class FirstPersonCameraMotion;
class FirstPersonMotor;
class JumpScare;
class KillerAI;
class MusicDirector;
class PanelMoveSequence;
class QualitySettingsApplier;

class PlayerCaptureHandler : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(PlayerCaptureHandler, engine::MonoBehaviour)

 public:
  static constexpr const char* kFloorTag = "Floor";
  // The ground probe reaches this far below the player.
  static constexpr float kGroundProbeLength = 2.0f;
  // The camera animator's states.
  static constexpr const char* kCaptureState = "Capture";
  static constexpr const char* kStandingDeathState = "DeathStanding";
  static constexpr const char* kCrouchedDeathState = "DeathCrouched";
  static constexpr const char* kRespawnState = "Respawn";
  // Timings of the sequence, in seconds.
  static constexpr float kBeginDeathDelay = 0.5f;
  static constexpr float kDeathStartedReset = 10.0f;
  static constexpr float kDeathStingDelay = 1.2f;
  static constexpr float kHideDeathPanelDelay = 4.0f;
  static constexpr float kRespawnAnimationTime = 7.8f;
  static constexpr float kReleaseKillerDelay = 5.0f;
  static constexpr float kSimpleControlsDelay = 7.0f;
  static constexpr float kDeathStingVolume = 0.7f;

  // First: the frustum tests of other subsystems read the player's camera from here.
  engine::Ref<engine::Camera> camera;
  bool dead = false;
  engine::Ref<BodyPartsScatter> scatter;
  bool scatterOnDeath = false;
  engine::Ref<QualitySettingsApplier> quality;
  engine::Ref<JumpScare> jumpScare;
  engine::Vector3 respawnPosition;
  engine::Vector3 respawnEuler;
  engine::Ref<KillerAI> killer;
  bool controlsLocked = false;
  engine::Coroutine moveRoutine;
  engine::Ref<FirstPersonMotor> motor;
  engine::Ref<FirstPersonCameraMotion> cameraMotion;
  engine::Ref<engine::Animator> cameraAnimator;
  bool captured = false;
  engine::Ref<CameraLookAtTarget> lookAt;
  bool falling = false;
  float fallSpeed = 9.0f;
  engine::Ref<PanelMoveSequence> panelSequence;
  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::GameObject> finalObject;
  bool deathStarted = false;
  engine::Ref<MusicDirector> music;
  bool frozen = false;
  // Held from the start of a capture's one death routine until the killer is released:
  // a close catch and a strike of the same capture must not both count and respawn.
  bool deathRunning = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void SetControlsLocked(bool locked);
  // The motor and the camera motion together.
  void SetMovementEnabled(bool on);
  void OnCaught(bool withCamera);
  void BeginDeath();
  void PlayCaptureAnimation();
  void MoveTo(const engine::Ref<engine::Transform>& target, float speed);
  void PlayDeathSting();
  void HideDeathPanel();
  // The point on the ground below the player; on an object of the second probe layer,
  // that object's position. With no ground in reach, the player's own position.
  engine::Vector3 GroundPointBelow() const;

  engine::IEnumerator DeathRoutine();
  engine::IEnumerator FinalRoutine();
  engine::IEnumerator DeathStartedReset();
  engine::IEnumerator MoveRoutine(engine::Ref<engine::Transform> target, float speed);
  engine::IEnumerator SimpleControlsDelay();

  static void Declare(engine::Declaration<PlayerCaptureHandler>& d);

 private:
  // Takes the guard for one death routine; false when a routine already holds it.
  bool ClaimDeath();
  void StartDeath();
  void PlayCameraState(const char* state);
  void SetSimpleControlsEnabled(bool on);
};

}  // namespace game
