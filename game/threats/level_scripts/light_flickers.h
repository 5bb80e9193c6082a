#pragma once
// Two endless light flickers: an electric light that dips below its base intensity and
// drives the emission of its renderers, and a fire light that wanders and pulses about
// its start.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LightFlicker : public engine::MonoBehaviour {
  ENGINE_OBJECT(LightFlicker, engine::MonoBehaviour)

 public:
  static constexpr const char* kEmissionProperty = "_EmissiveColor";
  // The levels' lamp shader: a colour and the emission a flicker drives.
  static constexpr const char* kLampShader = "Level/Lamp";

  engine::Ref<engine::Light> light;
  float baseIntensity = 0.0f;
  float speed = 5.0f;
  float maximumDip = 0.2f;
  float emissionScale = 1.0f;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  engine::Color emissionColor;
  bool hasEmission = true;

  void Awake() override;
  void Start() override;
  engine::IEnumerator Flicker();
  static void Declare(engine::Declaration<LightFlicker>& d);

 private:
  void SetIntensity(float intensity);
};

class FireLight : public engine::MonoBehaviour {
  ENGINE_OBJECT(FireLight, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Transform> ownTransform;
  engine::Ref<engine::Light> light;
  float baseIntensity = 0.0f;
  float jitterRadius = 0.1f;
  float speed = 5.0f;
  float variance = 0.2f;

  void Awake() override;
  void Start() override;
  engine::IEnumerator Burn();
  static void Declare(engine::Declaration<FireLight>& d);
};

}  // namespace game
