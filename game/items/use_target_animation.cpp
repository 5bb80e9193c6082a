/*
 * Frees two bodies and plays an animation on a single use, with a separate done flag for each of
 * its two modes. Update offers the use only while the required pickup is held and the current mode
 * is not done. Interact tests the done flag again but not the pickup, which it leaves to Update's
 * gate.
 */
#include "game/items/use_target_animation.h"

#include "engine/data/declare.h"
#include "game/items/pickup_view.h"
#include "game/items/sound_library.h"
#include "game/items/use_target_steps.h"

namespace game {

void UseTargetAnimation::Start() {
  InteractableItem::Start();
  ownBody = GetComponent<engine::Rigidbody>();
}

void UseTargetAnimation::Update() {
  Gate(UseTargetSteps::Holding<PickupView15>() && !(secondMode ? secondDone : firstDone));
}

void UseTargetAnimation::Interact() {
  // The current mode's flag is tested here and set below, so a use in one mode leaves the other
  // mode's flag alone.
  if (secondMode ? secondDone : firstDone) return;
  legacyAnimation->Play(UseStates::kRelease);
  UseTargetSteps::ReleaseBody(*linkedBody);
  UseTargetSteps::ReleaseBody(*ownBody);
  (secondMode ? secondDone : firstDone) = true;
  UseTargetSteps::ClipAtPoint(SoundLibrary::instance->releaseClip, *this, 0.35f);
  UseTargetSteps::PutOnDefaultLayer(linkedObject);
  if (secondMode) {
    colliderA->set_enabled(false);
    colliderB->set_enabled(true);
  } else {
    UseTargetSteps::CountTask();
  }
  UseTargetSteps::HideLater(*this);
}

void UseTargetAnimation::Declare(engine::Declaration<UseTargetAnimation>& d) {
  using U = UseTargetAnimation;
  d.Field("secondMode", &U::secondMode)
      .Field("colliderA", &U::colliderA)
      .Field("colliderB", &U::colliderB)
      .Field("legacyAnimation", &U::legacyAnimation)
      .Field("linkedObject", &U::linkedObject)
      .Field("linkedBody", &U::linkedBody)
      .Field("ownBody", &U::ownBody)
      .Field("firstDone", &U::firstDone)
      .Field("secondDone", &U::secondDone)
      .Method(UseTargetSteps::kHideSelf, &U::HideSelf);
}

ENGINE_REGISTER(UseTargetAnimation)

}  // namespace game
