#pragma once
// The level exit, as far as the killer reads it: the exit's task count and whether its
// closing sequence runs (the killer catches no one then). The sequence itself comes with
// the level scripts.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LevelExitSequence : public engine::MonoBehaviour {
  ENGINE_OBJECT(LevelExitSequence, engine::MonoBehaviour)

 public:
  int taskCount = 0;
  bool running = false;

  static inline engine::Ref<LevelExitSequence> instance;

  void Awake() override;

  static void Declare(engine::Declaration<LevelExitSequence>& d);
};

}  // namespace game
