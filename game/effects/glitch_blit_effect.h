#pragma once
// A one-pass glitch camera effect: fresh random flicker and jolt values every frame, a
// drift value that wanders inside the material, plain or coloured shader.
//
// Engine messages: `Initialise` is the start message (Start).
#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "engine/math/color.h"
#include "engine/render/camera_callbacks.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class GlitchBlitEffect : public engine::MonoBehaviour, public engine::ImageEffect {
  ENGINE_OBJECT(GlitchBlitEffect, engine::MonoBehaviour)

 public:
  static constexpr const char* kPlainShader = "Hidden/SmallEffects/Glitch";
  static constexpr const char* kColouredShader = "Hidden/SmallEffects/GlitchColoured";
  static constexpr const char* kNoiseProperty = "_GlitchNoise";
  static constexpr const char* kAmountAProperty = "_GlitchAmountA";
  static constexpr const char* kAmountBProperty = "_GlitchAmountB";
  static constexpr const char* kAmountCProperty = "_GlitchAmountC";
  static constexpr const char* kFlickerProperty = "_GlitchFlicker";
  static constexpr const char* kDriftProperty = "_GlitchDrift";
  static constexpr const char* kJoltProperty = "_GlitchJolt";
  static constexpr const char* kTintProperty = "_GlitchTint";
  static constexpr const char* kColourAmountProperty = "_GlitchColourAmount";
  static constexpr float kFlickerMax = 0.6f;
  static constexpr float kDriftStep = 0.03f;
  // With a jolt of 0, one frame in this many on average gets a random jolt.
  static constexpr int kJoltChance = 150;
  static constexpr float kJoltRange = 0.5f;

  engine::Ref<engine::Material> material;
  engine::Ref<engine::Texture> noiseTexture;
  float amountA = 0.713f;
  float jolt = 0.076f;
  float amountB = 0.0108f;
  float amountC = 1210.0f;
  bool coloured = false;
  float colourAmount = 2.0f;
  engine::Color tint{0, 0, 0, 0};

  void Start() override { Initialise(); }
  void Initialise();
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

  static void Declare(engine::Declaration<GlitchBlitEffect>& d);

 private:
  float NextJolt();
};

}  // namespace game
