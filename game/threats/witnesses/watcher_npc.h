#pragma once
// A stationary character that watches for the player. Only the alarmed flag the shooting
// tools set is here so far; sight, voice, catch and alarm come with the witnesses.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class WatcherNpc : public engine::MonoBehaviour {
  ENGINE_OBJECT(WatcherNpc, engine::MonoBehaviour)

 public:
  bool alarmed = false;

  static void Declare(engine::Declaration<WatcherNpc>& d);
};

}  // namespace game
