#pragma once
// The scare holder, as far as the killer and the tools share it: the knock-down flag
// that the tools set before knocking the killer out and the killer's recovery clears.
// The scare objects and sound come with the death sequence.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class JumpScare : public engine::MonoBehaviour {
  ENGINE_OBJECT(JumpScare, engine::MonoBehaviour)

 public:
  bool knockDownActive = false;

  static inline engine::Ref<JumpScare> instance;

  void Awake() override;

  static void Declare(engine::Declaration<JumpScare>& d);
};

}  // namespace game
