#include "game/apps/music/player_control_element.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

void PlayerControlElement::Start() {
  if (!accountSetup) accountSetup = engine::FindObjectOfType<UserAccountSetup>();
  if (accountSetup) keyPrefix = accountSetup->keyPrefix;
}

void PlayerControlElement::Declare(engine::Declaration<PlayerControlElement>& d) {
  d.Field("accountSetup", &PlayerControlElement::accountSetup)
      .Field("liveRefresh", &PlayerControlElement::liveRefresh)
      .Field("kind", &PlayerControlElement::kind)
      .Field("keyPrefix", &PlayerControlElement::keyPrefix)
      .Field("label", &PlayerControlElement::label)
      .Field("image", &PlayerControlElement::image)
      .Field("slider", &PlayerControlElement::slider)
      .Field("button", &PlayerControlElement::button)
      .Field("animator", &PlayerControlElement::animator);
}

ENGINE_REGISTER(PlayerControlElement)

}  // namespace game
