#include "game/items/sound_library.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { SoundLibrary::instance = nullptr; }), true);
}

void SoundLibrary::Awake() { instance = engine::Ref<SoundLibrary>(this); }

void SoundLibrary::Declare(engine::Declaration<SoundLibrary>& d) {
  d.Field("uiClipA", &SoundLibrary::uiClipA).Field("uiClipB", &SoundLibrary::uiClipB);
}

ENGINE_REGISTER(SoundLibrary)

}  // namespace game
