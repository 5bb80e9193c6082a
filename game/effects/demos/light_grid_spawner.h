#pragma once
// Fills the sample grid scene with random beams, with or without spot lights, each
// spinning about the vertical.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LightGridSpawner : public engine::MonoBehaviour {
  ENGINE_OBJECT(LightGridSpawner, engine::MonoBehaviour)

 public:
  static constexpr const char* kNamePrefix = "Beam ";
  static constexpr const char* kNameSeparator = "x";

  int CountX = 10;
  int CountZ = 10;
  float Spacing = 1.0f;
  float Height = 1.0f;
  bool EnableNoise = false;
  bool AddLights = true;

  void Start() override;

  static void Declare(engine::Declaration<LightGridSpawner>& d);
};

}  // namespace game
