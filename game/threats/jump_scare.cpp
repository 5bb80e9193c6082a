#include "game/threats/jump_scare.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { JumpScare::instance = nullptr; }), true);
}

void JumpScare::Awake() { instance = engine::Ref<JumpScare>(this); }

void JumpScare::Declare(engine::Declaration<JumpScare>& d) { d.Field("knockDownActive", &JumpScare::knockDownActive); }

ENGINE_REGISTER(JumpScare)

}  // namespace game
