#include "game/threats/level_exit_sequence.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { LevelExitSequence::instance = nullptr; }), true);
}

void LevelExitSequence::Awake() { instance = engine::Ref<LevelExitSequence>(this); }

void LevelExitSequence::Declare(engine::Declaration<LevelExitSequence>& d) {
  d.Field("taskCount", &LevelExitSequence::taskCount).Field("running", &LevelExitSequence::running);
}

ENGINE_REGISTER(LevelExitSequence)

}  // namespace game
