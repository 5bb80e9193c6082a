// Ties saved preferences and the application state to the world's life: every world
// reads preferences afresh, and quitting writes them.
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/io/player_prefs.h"

namespace engine {
namespace {

[[maybe_unused]] const bool kHooks = [] {
  World::RegisterStaticReset([] {
    PlayerPrefs::Reset();
    Application::SetPlaying(true);
  });
  World::QuitHooks().push_back([] { PlayerPrefs::SaveIfDirty(); });
  return true;
}();

}  // namespace
}  // namespace engine
