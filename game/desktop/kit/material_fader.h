#pragma once
// Fades one float property of a material up to maxValue or down to 0 at `speed` units per
// second of game time. Under a scriptable render pipeline it does nothing at all.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/data/declare.h"
#include "engine/render/material.h"

namespace game {

class MaterialFader : public engine::MonoBehaviour {
  ENGINE_OBJECT(MaterialFader, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultProperty = "_BlurSize";

  engine::Ref<engine::Material> material;
  float maxValue = 5.0f;
  float speed = 25.0f;
  std::string propertyName = kDefaultProperty;
  float currentValue = 0.0f;

  void Start() override;
  void FadeIn();
  void FadeOut();
  void SetMaxValue(float value) { maxValue = value; }
  // Keep writing the bound every frame until stopped (or, for the fade-in, until the
  // maximum is lowered below the value).
  engine::IEnumerator FadeInRoutine();
  engine::IEnumerator FadeOutRoutine();

  static void Declare(engine::Declaration<MaterialFader>& d);
};

// Deactivates its object at start when a scriptable render pipeline is in use.
class HideUnderRenderPipeline : public engine::MonoBehaviour {
  ENGINE_OBJECT(HideUnderRenderPipeline, engine::MonoBehaviour)

 public:
  void Start() override;
};

}  // namespace game
