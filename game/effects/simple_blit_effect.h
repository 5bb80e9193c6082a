#pragma once
// A one-pass camera image effect: every frame the source goes through `material` with two
// floats, and a small interface target that sets the second float from a slider.
#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "engine/render/camera_callbacks.h"
#include "engine/render/material.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SimpleBlitEffect : public engine::MonoBehaviour, public engine::ImageEffect {
  ENGINE_OBJECT(SimpleBlitEffect, engine::MonoBehaviour)

 public:
  static constexpr const char* kShader = "Hidden/SmallEffects/SimpleBlit";
  static constexpr const char* kValueAProperty = "_SimpleValueA";
  static constexpr const char* kValueBProperty = "_SimpleValueB";

  engine::Ref<engine::Material> material;
  float valueA = 0.0f;
  float valueB = 0.0f;

  // The shader is set again every frame, so a material made for another shader still works.
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

  static void Declare(engine::Declaration<SimpleBlitEffect>& d);
};

class SimpleBlitEffectControl : public engine::MonoBehaviour {
  ENGINE_OBJECT(SimpleBlitEffectControl, engine::MonoBehaviour)

 public:
  engine::Ref<SimpleBlitEffect> effect;

  // Registered by name for interface events wired in scene data (a slider's value).
  void SetValueB(float value);

  static void Declare(engine::Declaration<SimpleBlitEffectControl>& d);
};

}  // namespace game
