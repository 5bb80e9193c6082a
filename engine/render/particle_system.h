#pragma once
// Particle systems, so far only what a prefab reference and the seed switch need; the
// simulation itself is not here yet.
#include "engine/core/component.h"

namespace engine {

template <class C>
class Declaration;

class ParticleSystem : public Component {
  ENGINE_OBJECT(ParticleSystem, Component)

 public:
  bool useAutoRandomSeed() const { return useAutoRandomSeed_; }
  void set_useAutoRandomSeed(bool v) { useAutoRandomSeed_ = v; }

  static void Declare(Declaration<ParticleSystem>& d);

 private:
  bool useAutoRandomSeed_ = true;
};

}  // namespace engine
