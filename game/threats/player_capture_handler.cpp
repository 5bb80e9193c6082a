#include "game/threats/player_capture_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "game/flow/music_director.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/threats/killer_ai.h"

namespace game {

void PlayerCaptureHandler::Start() {
  killer = engine::FindObjectOfType<KillerAI>();
  motor = GetComponent<FirstPersonMotor>();
  cameraMotion = GetComponent<FirstPersonCameraMotion>();
  music = engine::FindObjectOfType<MusicDirector>();
}

void PlayerCaptureHandler::Update() {
  if (falling) {
    engine::Vector3 p = transform()->position();
    p.y -= fallSpeed * engine::Time::deltaTime();
    transform()->set_position(p);
  }
}

void PlayerCaptureHandler::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(kFloorTag)) return;
  controlsLocked = false;
  SetMovementEnabled(true);
  falling = false;
}

void PlayerCaptureHandler::SetControlsLocked(bool locked) {
  controlsLocked = locked;
  SetMovementEnabled(!locked);
  falling = locked;
}

void PlayerCaptureHandler::SetMovementEnabled(bool on) {
  if (motor) motor->set_enabled(on);
  if (cameraMotion) cameraMotion->set_enabled(on);
}

void PlayerCaptureHandler::OnCaught(bool /*withCamera*/) {
  if (music) music->chase = false;
  SetMovementEnabled(false);
  frozen = true;
  captured = true;
}

engine::Vector3 PlayerCaptureHandler::GroundPointBelow() const {
  const engine::Vector3 from = transform()->position();
  const int objects = engine::LayerMask::NameToLayer(KillerAI::kGroundObjectLayer);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, engine::Vector3::down(), hit, kGroundProbeLength,
                                engine::LayerMask::GetMask({KillerAI::kGroundLayer, KillerAI::kGroundObjectLayer})))
    // Not the world origin: with no ground in reach the killer runs to the player itself.
    return from;
  if (objects >= 0 && hit.collider()->gameObject()->layer() == objects) return hit.transform()->position();
  return hit.point();
}

void PlayerCaptureHandler::Declare(engine::Declaration<PlayerCaptureHandler>& d) {
  d.Field("dead", &PlayerCaptureHandler::dead)
      .Field("respawnPosition", &PlayerCaptureHandler::respawnPosition)
      .Field("respawnEuler", &PlayerCaptureHandler::respawnEuler)
      .Field("controlsLocked", &PlayerCaptureHandler::controlsLocked)
      .Field("captured", &PlayerCaptureHandler::captured)
      .Field("falling", &PlayerCaptureHandler::falling)
      .Field("fallSpeed", &PlayerCaptureHandler::fallSpeed)
      .Field("frozen", &PlayerCaptureHandler::frozen)
      .Method("SetControlsLocked", &PlayerCaptureHandler::SetControlsLocked)
      .Method("SetMovementEnabled", &PlayerCaptureHandler::SetMovementEnabled);
}

ENGINE_REGISTER(PlayerCaptureHandler)

}  // namespace game
