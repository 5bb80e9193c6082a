/*
 * Animates lights with endless coroutines that ease in a straight line from the current value to a
 * newly drawn random one. In both components Awake finds the light, Start launches the coroutine,
 * and the coroutine stores the base intensity before its loop, so every draw is made around that
 * fixed value and the light cannot drift. LightFlicker writes through SetIntensity, which keeps
 * the renderers' emission in step; FireLight moves its transform along with the intensity.
 */
#include "game/threats/level_scripts/light_flickers.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace game {

namespace {
// The flag exists for its initializer, which registers the lamp shader during static
// initialization; nothing reads the value.
[[maybe_unused]] const bool kLampShader = [] {
  engine::Shader::Register({LightFlicker::kLampShader, 1, {"_Color", LightFlicker::kEmissionProperty}});
  return true;
}();
}  // namespace

void LightFlicker::Awake() {
  light = GetComponent<engine::Light>();
  hasEmission = !renderers.empty();
  // One colour, taken from the first renderer, later drives all of them. It is read before any
  // flicker writes the property, and the test above keeps front() off an empty list.
  if (hasEmission) emissionColor = renderers.front()->material()->GetColor(kEmissionProperty);
}

void LightFlicker::Start() { StartCoroutine(Flicker()); }

void LightFlicker::SetIntensity(float intensity) {
  light->set_intensity(intensity);
  if (!hasEmission) return;
  // Scales the stored colour, not the material's current one, so repeated calls do not compound.
  // An intensity of 1 with scale 1 leaves the colour as it was; 0 turns it black.
  const engine::Color emission = emissionColor * engine::Mathf::LinearToGammaSpace(intensity * emissionScale);
  for (auto& r : renderers) r->material()->SetColor(kEmissionProperty, emission);
}

engine::IEnumerator LightFlicker::Flicker() {
  baseIntensity = light->intensity();
  while (true) {
    const float from = light->intensity();
    // With a base of 1 and a maximum dip of 0.2 the goal lies between 0.8 and 1.
    const float to = baseIntensity - engine::Random::Range(0.0f, maximumDip);
    // One leg lasts about 1 / speed seconds. At speed 5 and 0.05 s frames t takes 0, 0.25, 0.5 and
    // 0.75, so the goal itself is not written; the next leg starts from the intensity really
    // reached, which avoids a jump.
    for (float t = 0.0f; t < 1.0f;) {
      SetIntensity(from + (to - from) * std::clamp(t, 0.0f, 1.0f));
      t += engine::Time::deltaTime() * speed;
      co_yield nullptr;
    }
    co_yield nullptr;
  }
}

void LightFlicker::Declare(engine::Declaration<LightFlicker>& d) {
  using L = LightFlicker;
  d.ReadOnly("light", &L::light)
      .ReadOnly("baseIntensity", &L::baseIntensity)
      .Field("speed", &L::speed)
      .Field("maximumDip", &L::maximumDip)
      .Field("emissionScale", &L::emissionScale)
      .Field("renderers", &L::renderers)
      .ReadOnly("emissionColor", &L::emissionColor)
      .ReadOnly("hasEmission", &L::hasEmission);
}
ENGINE_REGISTER(LightFlicker)

void FireLight::Awake() {
  ownTransform = transform();
  light = GetComponent<engine::Light>();
}

void FireLight::Start() { StartCoroutine(Burn()); }

engine::IEnumerator FireLight::Burn() {
  // Goals are offsets from this first position, so the light stays near it however long it burns.
  const engine::Vector3 start = ownTransform->position();
  baseIntensity = light->intensity();
  while (true) {
    const engine::Vector3 target = start + engine::Random::insideUnitSphere() * jitterRadius;
    const engine::Vector3 fromPosition = ownTransform->position();
    const float fromIntensity = light->intensity();
    // The variance is a fraction of the base: 0.2 on a base of 2 gives 1.6 to 2.4.
    const float toIntensity = baseIntensity * engine::Random::Range(1.0f - variance, 1.0f + variance);
    for (float t = 0.0f; t < 1.0f;) {
      const float k = std::clamp(t, 0.0f, 1.0f);
      ownTransform->set_position(fromPosition + (target - fromPosition) * k);
      light->set_intensity(fromIntensity + (toIntensity - fromIntensity) * k);
      t += engine::Time::deltaTime() * speed;
      co_yield nullptr;
    }
    co_yield nullptr;
  }
}

void FireLight::Declare(engine::Declaration<FireLight>& d) {
  using F = FireLight;
  d.ReadOnly("ownTransform", &F::ownTransform)
      .ReadOnly("light", &F::light)
      .ReadOnly("baseIntensity", &F::baseIntensity)
      .Field("jitterRadius", &F::jitterRadius)
      .Field("speed", &F::speed)
      .Field("variance", &F::variance);
}
ENGINE_REGISTER(FireLight)

}  // namespace game
