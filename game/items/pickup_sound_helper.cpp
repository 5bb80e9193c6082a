#include "game/items/pickup_sound_helper.h"

#include "engine/core/world.h"

namespace game {

namespace {
bool g_flag = false;
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { g_flag = false; }), true);
}  // namespace

bool PickupSoundHelper::GetFlag() { return g_flag; }
void PickupSoundHelper::SetFlag(bool value) { g_flag = value; }

}  // namespace game
