/*
 * Holds one declared flag and publishes the component as a static instance, set in Start and
 * cleared by a registered static reset.
 */
#include "game/items/scene_flag.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { SceneFlag::instance = nullptr; }), true);
}

void SceneFlag::Start() { instance = engine::Ref<SceneFlag>(this); }

void SceneFlag::Declare(engine::Declaration<SceneFlag>& d) { d.Field("flag", &SceneFlag::flag); }

ENGINE_REGISTER(SceneFlag)

}  // namespace game
