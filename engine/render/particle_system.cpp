#include "engine/render/particle_system.h"

#include "engine/data/declare.h"

namespace engine {

void ParticleSystem::Declare(Declaration<ParticleSystem>& d) {
  d.Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed_);
}
ENGINE_REGISTER(ParticleSystem)

}  // namespace engine
