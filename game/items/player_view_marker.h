#pragma once
// Marks the player's camera object; items, tools and the action input find it by type.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PlayerViewMarker : public engine::MonoBehaviour {
  ENGINE_OBJECT(PlayerViewMarker, engine::MonoBehaviour)

 public:
  static void Declare(engine::Declaration<PlayerViewMarker>& d);
};

}  // namespace game
