/*
 * A part of the body becomes a free physics object on Detach and is put back on Restore, both
 * steered by flags read from the capture handler that Start looks up. Restore has two outcomes: a
 * frozen handler brings the part home, while one that is only dead gives it another push. The
 * handler, partBody, partCollider and part are used unchecked, whereas effect and camera may be
 * left empty.
 */
#include "game/threats/body_parts_scatter.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/threats/player_capture_handler.h"

namespace game {

void BodyPartsScatter::Awake() {
  if (effect) effect->SetActive(false);
}

void BodyPartsScatter::Start() { capture = engine::FindObjectOfType<PlayerCaptureHandler>(); }

void BodyPartsScatter::Impulse(float a, float b) {
  const float magnitude = engine::Random::Range(a, b);
  const float x = engine::Random::Range(-1.0f, 1.0f);
  const float z = engine::Random::Range(-1.0f, 1.0f);
  // Normalizing keeps the drawn direction from changing the strength: x 0.3 and z 0.4 become 0.6
  // and 0.8, so a magnitude of 0.5 gives a push of (0.3, 0, 0.4).
  partBody->AddForce(engine::Vector3(x, 0.0f, z).normalized() * magnitude, engine::ForceMode::Impulse);
}

void BodyPartsScatter::Detach() {
  if (!capture->scatterOnDeath) return;
  if (effect) effect->SetActive(true);
  ImpulseA();
  partCollider->set_enabled(true);
  partBody->set_useGravity(true);
  // An empty parent moves the part to the scene root, so the body no longer carries it along.
  part->transform()->SetParent(engine::Ref<engine::Transform>());
}

void BodyPartsScatter::Restore() {
  if (!capture->scatterOnDeath) return;
  // Tested before dead, so the return home wins when both flags are set.
  if (capture->frozen) {
    if (effect) effect->SetActive(false);
    if (camera) camera->set_fieldOfView(kRestoredFieldOfView);
    partCollider->set_enabled(false);
    part->transform()->SetParent(homeParent);
    partBody->set_useGravity(false);
    // Home means at rest: the push of the death would carry it off again.
    partBody->set_velocity(engine::Vector3::zero());
    partBody->set_angularVelocity(engine::Vector3::zero());
    // Position and rotation are set in world space after the reparenting, so homeEuler is not
    // relative to homeParent.
    part->transform()->set_position(home->position());
    part->transform()->set_rotation(engine::Quaternion::Euler(homeEuler));
  } else if (capture->dead) {
    // With the default range of 0 to 0 this push has no strength.
    ImpulseB();
  }
}

void BodyPartsScatter::Declare(engine::Declaration<BodyPartsScatter>& d) {
  d.Field("effect", &BodyPartsScatter::effect)
      .Field("homeParent", &BodyPartsScatter::homeParent)
      .Field("impulseAMin", &BodyPartsScatter::impulseAMin)
      .Field("impulseAMax", &BodyPartsScatter::impulseAMax)
      .Field("impulseBMin", &BodyPartsScatter::impulseBMin)
      .Field("impulseBMax", &BodyPartsScatter::impulseBMax)
      .Field("partCollider", &BodyPartsScatter::partCollider)
      .Field("partBody", &BodyPartsScatter::partBody)
      .Field("part", &BodyPartsScatter::part)
      .Field("home", &BodyPartsScatter::home)
      .Field("homeEuler", &BodyPartsScatter::homeEuler)
      .Field("camera", &BodyPartsScatter::camera)
      .Method("Detach", &BodyPartsScatter::Detach)
      .Method("Restore", &BodyPartsScatter::Restore)
      .Method("ImpulseA", &BodyPartsScatter::ImpulseA)
      .Method("ImpulseB", &BodyPartsScatter::ImpulseB);
}

ENGINE_REGISTER(BodyPartsScatter)

}  // namespace game
