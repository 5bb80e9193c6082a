/*
 * Bundles small physics, layer, sound and counting steps as static calls that keep no state of
 * their own; the task count lives in the level exit sequence.
 */
#include "game/items/use_target_steps.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "game/threats/level_exit_sequence.h"

namespace game {

void UseTargetSteps::ReleaseBody(engine::Rigidbody& body) {
  body.set_isKinematic(false);
  body.set_collisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
  body.set_useGravity(true);
}

// Sets the same three properties as ReleaseBody to other values, so a later release fully undoes a
// freeze.
void UseTargetSteps::FreezeBody(engine::Rigidbody& body) {
  body.set_isKinematic(true);
  body.set_collisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
  body.set_useGravity(false);
}

void UseTargetSteps::CountTask() { LevelExitSequence::instance->taskCount += 1; }

// The call goes by name, so the class of self must have HideSelf declared.
void UseTargetSteps::HideLater(engine::MonoBehaviour& self) { self.Invoke(kHideSelf, kHideDelay); }

void UseTargetSteps::PutOnDefaultLayer(const engine::Ref<engine::GameObject>& object) { object->set_layer(0); }

void UseTargetSteps::ClipAtPoint(const engine::Ref<engine::AudioClip>& clip, const engine::Component& at, float volume) {
  engine::AudioSource::PlayClipAtPoint(clip, at.transform()->position(), volume);
}

}  // namespace game
