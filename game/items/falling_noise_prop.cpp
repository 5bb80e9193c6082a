/*
 * Drop frees the body and arms the prop, whether the player's trigger or a call by name started
 * it, and the next collision makes the noise. Two flags share the work: released stays set and
 * blocks a second fall, while armed is cleared by the first landing so later bounces are silent.
 */
#include "game/items/falling_noise_prop.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "game/items/sound_library.h"
#include "game/items/use_target_steps.h"
#include "game/threats/killer_ai.h"

namespace game {

void FallingNoiseProp::Start() {
  killer = engine::FindObjectOfType<KillerAI>();
  ownBody = GetComponent<engine::Rigidbody>();
}

void FallingNoiseProp::Drop() {
  if (released) return;
  UseTargetSteps::ReleaseBody(*ownBody);
  armed = true;
  const int layer = engine::LayerMask::NameToLayer(kFallingLayer);
  // An undefined layer yields a negative index, which must not be assigned; the prop then falls on
  // the layer it already has.
  if (layer >= 0) gameObject()->set_layer(layer);
  else engine::Debug::LogError(std::string("The falling prop's layer '") + kFallingLayer + "' is not defined");
  released = true;
}

void FallingNoiseProp::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->CompareTag(KillerAI::kPlayerTag)) Drop();
}

void FallingNoiseProp::OnCollisionEnter(const engine::Collision&) {
  // Contacts before the fall, such as with whatever the prop rests on, end here.
  if (!armed) return;
  armed = false;
  // The killer is optional: without one the impact sound still plays.
  if (killer) killer->HearNoise(transform(), false);
  UseTargetSteps::ClipAtPoint(SoundLibrary::PickFrom(SoundLibrary::instance->impactClips), *this, kImpactVolume);
}

void FallingNoiseProp::Declare(engine::Declaration<FallingNoiseProp>& d) {
  using F = FallingNoiseProp;
  d.Field("armed", &F::armed).Field("released", &F::released).Method(kDrop, &F::Drop);
}
ENGINE_REGISTER(FallingNoiseProp)

}  // namespace game
