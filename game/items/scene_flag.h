#pragma once
// A component with one boolean flag. The last one started is `instance`: the knock-out
// trap reads it, the escape sequence's flags set it. As an OpenGate it can also serve as
// the gate a scene names for an item or a hiding spot.
#include "engine/core/behaviour.h"
#include "game/items/open_gate.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SceneFlag : public engine::MonoBehaviour, public OpenGate {
  ENGINE_OBJECT(SceneFlag, engine::MonoBehaviour)

 public:
  bool flag = false;

  static inline engine::Ref<SceneFlag> instance;

  void Start() override;
  bool IsOpen() const override { return flag; }

  static void Declare(engine::Declaration<SceneFlag>& d);
};

}  // namespace game
