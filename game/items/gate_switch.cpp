/*
 * Declares the flag and its two switches by name, for scene data to reach.
 */
#include "game/items/gate_switch.h"

#include "engine/data/declare.h"

namespace game {

void GateSwitch::Declare(engine::Declaration<GateSwitch>& d) {
  d.Field("open", &GateSwitch::open).Method("Open", &GateSwitch::Open).Method("Close", &GateSwitch::Close);
}

ENGINE_REGISTER(GateSwitch)

}  // namespace game
