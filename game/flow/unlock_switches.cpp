/*
 * Holds the bought switches in one shared component, reached through instance, and declares the
 * six flags by name.
 */
#include "game/flow/unlock_switches.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/keep_first.h"

namespace game {

namespace {
// The comma expression registers the callback while this constant is initialised and yields true.
// Resetting drops the reference to the old instance.
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { UnlockSwitches::instance = nullptr; }), true);
}

void UnlockSwitches::Awake() { KeepFirstInstance(instance, *this); }

void UnlockSwitches::Declare(engine::Declaration<UnlockSwitches>& d) {
  d.Field("switchZero", &UnlockSwitches::switchZero)
      .Field("switchOne", &UnlockSwitches::switchOne)
      .Field("switchTwo", &UnlockSwitches::switchTwo)
      .Field("switchThree", &UnlockSwitches::switchThree)
      .Field("switchFour", &UnlockSwitches::switchFour)
      .Field("switchFive", &UnlockSwitches::switchFive);
}

ENGINE_REGISTER(UnlockSwitches)

}  // namespace game
