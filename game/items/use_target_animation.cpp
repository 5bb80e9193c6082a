#include "game/items/use_target_animation.h"

#include "engine/data/declare.h"

namespace game {

void UseTargetAnimation::Start() {
  InteractableItem::Start();
  ownBody = GetComponent<engine::Rigidbody>();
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
      .Field("secondDone", &U::secondDone);
}

ENGINE_REGISTER(UseTargetAnimation)

}  // namespace game
