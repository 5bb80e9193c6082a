#include "game/flow/music_director.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/threats/killer_ai.h"

namespace game {

void MusicDirector::Start() { killer = engine::FindObjectOfType<KillerAI>(); }

void MusicDirector::Update() {
  if (killer && killer->knockedOut) chase = false;
}

void MusicDirector::Declare(engine::Declaration<MusicDirector>& d) { d.Field("chase", &MusicDirector::chase); }

ENGINE_REGISTER(MusicDirector)

}  // namespace game
