#pragma once
// The player's side of being caught, as far as the killer needs it so far: the `dead`
// flag a strike sets, the `frozen` and `captured` flags of a catch, locking the controls
// with a controlled fall until the floor, and the ground point below the player that a
// pursuit runs to. The death sequence, respawn and final sequence come with the capture
// work.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_messages.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;
class FirstPersonMotor;
class FirstPersonCameraMotion;
class MusicDirector;

class PlayerCaptureHandler : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(PlayerCaptureHandler, engine::MonoBehaviour)

 public:
  static constexpr const char* kFloorTag = "Floor";
  // The ground probe reaches this far below the player.
  static constexpr float kGroundProbeLength = 2.0f;

  bool dead = false;
  engine::Vector3 respawnPosition;
  engine::Vector3 respawnEuler;
  engine::Ref<KillerAI> killer;
  bool controlsLocked = false;
  engine::Ref<FirstPersonMotor> motor;
  engine::Ref<FirstPersonCameraMotion> cameraMotion;
  bool captured = false;
  bool falling = false;
  float fallSpeed = 9.0f;
  engine::Ref<MusicDirector> music;
  bool frozen = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void SetControlsLocked(bool locked);
  // The motor and the camera motion together.
  void SetMovementEnabled(bool on);
  // The catch: the player is held still (the death sequence that follows is not built).
  void OnCaught(bool withCamera);
  // The point on the ground below the player; on an object of the second probe layer,
  // that object's position. With no ground in reach, the player's own position.
  engine::Vector3 GroundPointBelow() const;

  static void Declare(engine::Declaration<PlayerCaptureHandler>& d);
};

}  // namespace game
