/*
 * A volume component whose public parameters choose the mode and its strengths, while the engine
 * drives it through Setup, Render and Cleanup. Setup belongs before the first Render and Cleanup
 * ends the component's use, so the four materials and `stereoActive_` are state that lives across
 * frames. Render receives the camera image as `source` and has `destination` to fill. Outside code
 * can read that state through the accessors but cannot replace it.
 */
#pragma once
// Draws the tagged renderers into mask targets and composes them over the camera image,
// after the pipeline's post-processing: a styled mode with three variants, or a blurred
// mode that blurs the mask first.
#include <array>

#include "engine/render/custom_post_process.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/volume_parameter.h"

namespace game {

// Adds nothing to the engine's enum parameter but a type of its own. The inherited constructors
// are what let a member be initialised straight from an enumerator, as in
// `effectMode{Mode::Styled}`.
template <class E>
class ScreenEffectEnumParameter : public engine::EnumParameter<E> {
 public:
  using engine::EnumParameter<E>::EnumParameter;
};

struct ScreenEffectShaderIds {
  enum Index {
    MaskTexture, MaskCopy, SecondMask, BlurTextureA, BlurTextureB, BlurSpread, BlurredValue, BlurredParam,
    ScreenSource, StyledValue, ComposeAmount, OverlayTexture, OverlayTiling, OverlayAmount, MaskGlobal, MaskScale,
    // Stays last: the enumerators count from 0, so its value is the number of entries before it,
    // 16, and sizes `kNames`. A new index goes above it, and an entry left out of the array's
    // initialiser would be a null pointer.
    kCount
  };
  static const char* const kNames[kCount];
  static int Get(Index i);
};

class ScreenEffectPass : public engine::CustomPostProcessVolumeComponent {
  ENGINE_OBJECT(ScreenEffectPass, engine::CustomPostProcessVolumeComponent)

 public:
  enum class Mode { Off = 0, Styled = 1, Blurred = 2 };
  enum class Style { None = 0, Outline = 1, Glow = 2, Solid = 3, NoneAlternate = 4 };

  static constexpr const char* kMaskShader = "Hidden/ScreenEffect/Mask";
  static constexpr const char* kBlurShader = "Hidden/ScreenEffect/Blur";
  static constexpr const char* kProcessShader = "Hidden/ScreenEffect/Process";
  static constexpr const char* kCompositeShader = "Hidden/ScreenEffect/Composite";
  static constexpr const char* kMaskKeyword = "SCREEN_EFFECT_MASK";
  // Indexes run from 0 to 2 while the keyword endings run from 1 to 3, so index 0 holds the one
  // ending in 1.
  static constexpr const char* kStyleKeywords[3] = {"SCREEN_EFFECT_STYLE_1", "SCREEN_EFFECT_STYLE_2",
                                                    "SCREEN_EFFECT_STYLE_3"};
  static constexpr const char* kToggleKeyword = "SCREEN_EFFECT_TOGGLE";

  ScreenEffectPass();

  ScreenEffectEnumParameter<Mode> effectMode{Mode::Styled};
  engine::FloatParameter styledValue{3.0f};
  // The clamped parameters take default, minimum and maximum in that order: this one starts at 0.2
  // and stays within 0 to 1.
  engine::ClampedFloatParameter composeAmount{0.2f, 0.0f, 1.0f};
  engine::TextureParameter overlayTexture;
  engine::ClampedFloatParameter overlayAmount{0.2f, 0.0f, 1.0f};
  engine::Vector2Parameter overlayTiling{engine::Vector2(1, 1)};
  ScreenEffectEnumParameter<Style> style{Style::Outline};
  engine::FloatParameter blurSpread{1.0f};
  // Declared without a range, as is `blurSpread`, so zero and negative counts can be set.
  engine::IntParameter blurIterations{1};
  engine::FloatParameter blurredValue{1.0f};
  engine::BoolParameter blurredToggle{false};
  // The minimum of 0.001 keeps the value above zero.
  engine::ClampedFloatParameter blurredParam{0.5f, 0.001f, 1.0f};
  engine::BoolParameter stereoTargets{false};

  // Only the mode decides this. A style of None still counts as active, and so does a component
  // left at its defaults, because `effectMode` starts as Styled.
  bool IsActive() const override { return effectMode.value() != Mode::Off; }
  void Setup() override;
  void Render(engine::CommandBuffer& cmd, engine::HDCamera& camera, const engine::RTHandle& source,
              const engine::RTHandle& destination) override;
  void Cleanup() override;

  bool stereoActive() const { return stereoActive_; }
  // These accessors return references to the members, so a kept reference must not outlive the
  // pass and shows any later change to the member.
  const engine::Ref<engine::Material>& maskMaterial() const { return mask_; }
  const engine::Ref<engine::Material>& blurMaterial() const { return blur_; }
  const engine::Ref<engine::Material>& processMaterial() const { return process_; }
  const engine::Ref<engine::Material>& compositeMaterial() const { return composite_; }

 private:
  void SetupTargets(engine::CommandBuffer& cmd, const engine::HDCamera& camera);
  void BindTargets(engine::CommandBuffer& cmd);
  void Composite(engine::CommandBuffer& cmd, const engine::RTHandle& source, const engine::RTHandle& destination);

  engine::Ref<engine::Material> mask_;
  engine::Ref<engine::Material> blur_;
  engine::Ref<engine::Material> process_;
  engine::Ref<engine::Material> composite_;
  bool stereoActive_ = false;
};

}  // namespace game
