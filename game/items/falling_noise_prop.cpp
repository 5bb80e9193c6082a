#include "game/items/falling_noise_prop.h"

#include "engine/data/declare.h"
#include "game/threats/killer_ai.h"

namespace game {

void FallingNoiseProp::Declare(engine::Declaration<FallingNoiseProp>& d) {
  using F = FallingNoiseProp;
  d.Field("armed", &F::armed).Field("released", &F::released);
}
ENGINE_REGISTER(FallingNoiseProp)

}  // namespace game
