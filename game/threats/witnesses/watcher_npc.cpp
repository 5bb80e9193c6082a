#include "game/threats/witnesses/watcher_npc.h"

#include "engine/data/declare.h"

namespace game {

void WatcherNpc::Declare(engine::Declaration<WatcherNpc>& d) { d.Field("alarmed", &WatcherNpc::alarmed); }

ENGINE_REGISTER(WatcherNpc)

}  // namespace game
