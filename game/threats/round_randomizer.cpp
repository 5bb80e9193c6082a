#include "game/threats/round_randomizer.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { RoundRandomizer::instance = nullptr; }), true);
}

void RoundRandomizer::Awake() { instance = engine::Ref<RoundRandomizer>(this); }

std::string RoundRandomizer::GetCatchText() const { return "Caught: " + std::to_string(catchCount) + " / 6"; }

void RoundRandomizer::Declare(engine::Declaration<RoundRandomizer>& d) {
  d.Field("catchCount", &RoundRandomizer::catchCount).Method("AddCatch", &RoundRandomizer::AddCatch);
}

ENGINE_REGISTER(RoundRandomizer)

}  // namespace game
