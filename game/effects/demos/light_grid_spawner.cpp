/*
 * Builds a grid of named objects at start, giving each a beam, a spinner and, if asked for, a spot
 * light. The random values are drawn once in that single pass, so the settings must be in place
 * before it runs. The lit and unlit branches draw colour, range and angle from the same intervals,
 * but one writes them to the light and the other to the beam itself.
 */
#include "game/effects/demos/light_grid_spawner.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/render/light.h"
#include "game/effects/demos/light_shaft_demos.h"
#include "game/effects/light_shaft.h"
#include "game/effects/light_shaft_config.h"

namespace game {

using engine::Random;
using engine::Ref;

void LightGridSpawner::Declare(engine::Declaration<LightGridSpawner>& d) {
  d.Field("CountX", &LightGridSpawner::CountX)
      .Field("CountZ", &LightGridSpawner::CountZ)
      .Field("Spacing", &LightGridSpawner::Spacing)
      .Field("Height", &LightGridSpawner::Height)
      .Field("EnableNoise", &LightGridSpawner::EnableNoise)
      .Field("AddLights", &LightGridSpawner::AddLights);
}
ENGINE_REGISTER(LightGridSpawner)

namespace {
engine::Color RandomColour() {
  const float r = Random::Range(0.0f, 1.0f), g = Random::Range(0.0f, 1.0f), b = Random::Range(0.0f, 1.0f);
  return engine::Color(r, g, b, 1.0f);
}
}  // namespace

void LightGridSpawner::Start() {
  // A count of zero or less creates nothing.
  for (int i = 0; i < CountX; ++i)
    for (int j = 0; j < CountZ; ++j) {
      Ref<engine::GameObject> go =
          engine::GameObject::Create(kNamePrefix + std::to_string(i) + kNameSeparator + std::to_string(j));
      // An empty reference stands for no light and selects the else branch below. A light, when
      // wanted, is already on the object by the time the beam is added.
      Ref<engine::Light> light = AddLights ? go->AddComponent<engine::Light>() : Ref<engine::Light>();
      Ref<LightShaft> beam = go->AddComponent<LightShaft>();
      Ref<ConstantSpin> spin = go->AddComponent<ConstantSpin>();
      engine::Transform& t = *go->transform();
      // The spawner's own transform plays no part: with Spacing 2 and Height 1, cell i = 3, j = 5
      // lands at (6, 1, 10).
      t.set_position(engine::Vector3(i * Spacing, Height, j * Spacing));
      // The pitch is centred on 90 degrees and stays within 45 to 135.
      const int ex = Random::Range(-45, 45) + 90;
      const int ey = Random::Range(0, 360);
      t.set_eulerAngles(engine::Vector3(static_cast<float>(ex), static_cast<float>(ey), 0.0f));
      float r = 0.0f;
      if (light) {
        light->set_type(engine::LightType::Spot);
        light->set_color(RandomColour());
        light->set_range(Random::Range(3.0f, 8.0f));
        light->set_intensity(Random::Range(0.2f, 5.0f));
        light->set_spotAngle(Random::Range(10.0f, 90.0f));
        const Ref<LightShaftConfig> config = LightShaftConfig::Instance();
        // Clears only the beam layer's bit: for layer 3, 1 << 3 is 8 and ~8 keeps every other
        // layer. The & 31 holds the shift within the width of an int.
        if (config->UseBeamLayer) light->set_cullingMask(~(1 << (config->BeamLayer & 31)));
        r = Random::Range(0.0f, 0.1f);
      } else {
        beam->SolidTint = RandomColour();
        beam->RangeEnd = Random::Range(3.0f, 8.0f);
        beam->BeamAngle = Random::Range(10.0f, 90.0f);
        r = Random::Range(0.0f, 0.1f);
      }
      beam->StartRadius = r;
      beam->OwnSides = Random::Range(12, 36);
      beam->ShaderFactorD = Random::Range(1.0f, 7.5f);
      beam->NoiseStyle = EnableNoise ? 1 : 0;
      spin->Speed = engine::Vector3(0, static_cast<float>(Random::Range(-500, 500)), 0);
    }
}

}  // namespace game
