/*
 * Switches play state and moves a clock for one particle system or its whole hierarchy. Play,
 * Stop, Pause and Simulate each pass a small function to ForEach, which applies it to the chosen
 * systems.
 */
#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"

namespace engine {

void ParticleSystem::Declare(Declaration<ParticleSystem>& d) {
  d.Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed_);
}
ENGINE_REGISTER(ParticleSystem)
ENGINE_REGISTER(ParticleSystemRenderer)

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn&& fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (const Ref<ParticleSystem>& p : GetComponentsInChildren<ParticleSystem>(true))
    if (p) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    p.playing_ = true;
    p.paused_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    p.playing_ = false;
    p.paused_ = false;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    // Only a playing system becomes paused; a stopped one stays stopped.
    if (p.playing_) p.paused_ = true;
    p.playing_ = false;
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [t, restart](ParticleSystem& p) {
    // From time 2, Simulate(0.5) gives 0.5 with restart and 2.5 without. Even a stopped system
    // ends up paused.
    p.time_ = restart ? t : p.time_ + t;
    p.playing_ = false;
    p.paused_ = true;
    ++p.simulateCount_;
  });
}

}  // namespace engine
