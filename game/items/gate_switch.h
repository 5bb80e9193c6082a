#pragma once
// A gate whose open flag is set in scene data or switched by name: the launcher's view
// model, which is only ever reached through the open world launcher, keeps one open.
#include "engine/core/behaviour.h"
#include "game/items/open_gate.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class GateSwitch : public engine::MonoBehaviour, public OpenGate {
  ENGINE_OBJECT(GateSwitch, engine::MonoBehaviour)

 public:
  bool open = true;

  bool IsOpen() const override { return open; }
  void Open() { open = true; }
  void Close() { open = false; }

  static void Declare(engine::Declaration<GateSwitch>& d);
};

}  // namespace game
