/*
 * Declares the effect's parameters, the state it keeps and the steps of a frame. Settings come
 * from the volume parameters, while whatever must last from one frame to the next sits in members
 * of the instance, apart from the static pulse value. Setup comes first, then Render for as long
 * as IsActive holds, then Cleanup. The drawing helpers are steps of Render and rely on the
 * material it has checked and the source handle it has set.
 */
#pragma once
// The game's own full-screen post-process: one composite pass of one effect material
// (colour grade, a motion-damped screen term, a colour lookup, a closing vignette, film
// grain, an optional directional pass), after an optional depth-of-field chain. A scene
// Volume's profile holds it; the pipeline calls it once per camera and frame.
#include <array>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/render/custom_post_process.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/volume_parameter.h"

namespace game {

class CustomPostEffectTrigger;

// One parameter class per enumeration of the effect.
template <class E>
class CustomPostEffectEnumParameter : public engine::EnumParameter<E> {
 public:
  using engine::EnumParameter<E>::EnumParameter;
};

// An instance has one motion history and one focus history, so cameras that render through the
// same instance advance the same values.
class CustomPostEffectVolume : public engine::CustomPostProcessVolumeComponent {
  ENGINE_OBJECT(CustomPostEffectVolume, engine::CustomPostProcessVolumeComponent)

 public:
  // Render compares with On alone, so Reserved acts like Off.
  enum class ExtraMode { Off = 0, On = 1, Reserved = 2 };
  // Target without a transform to follow falls back to the Manual distance.
  enum class FocusMode { Manual = 0, Raycast = 1, Target = 2 };
  // UpdateFocus singles out Physical; the other two share one formula.
  enum class BlurModel { Simple = 0, Physical = 1, SimpleAlternate = 2 };
  // DepthOfField only asks whether the mode is Off, so both chain values run the same passes.
  enum class ExtraBlurMode { Off = 0, Chain = 1, ChainAlternate = 2 };
  // Only Sinking moves the centre, by half the closing amount; the other two leave it where the
  // profile puts it.
  enum class VignetteMode { Fixed = 0, Sinking = 1, FixedAlternate = 2 };

  using ExtraModeParameter = CustomPostEffectEnumParameter<ExtraMode>;
  using FocusModeParameter = CustomPostEffectEnumParameter<FocusMode>;
  using BlurModelParameter = CustomPostEffectEnumParameter<BlurModel>;
  using ExtraBlurModeParameter = CustomPostEffectEnumParameter<ExtraBlurMode>;
  using VignetteModeParameter = CustomPostEffectEnumParameter<VignetteMode>;

  // Built-in grain textures, under data/assets.
  static constexpr const char* kGrainResourceA = "PostEffects/GrainA";
  static constexpr const char* kGrainResourceB = "PostEffects/GrainB";
  static constexpr const char* kMissingShaderText = "CustomPostEffectVolume: the effect shader was not found.";

  CustomPostEffectVolume();

  // At the default of 0 IsActive is false, so a profile has to raise this before anything is
  // drawn.
  engine::ClampedFloatParameter intensity{0.0f, 0.0f, 1.0f};
  engine::BoolParameter directionalEnabled{false};
  // In radians, and ignored while directionalVertical is on, which it is by default.
  engine::ClampedFloatParameter directionalAngle{1.4f, -3.14159265f, 3.14159265f};
  engine::ClampedFloatParameter directionalScale{0.002f, 0.0001f, 0.05f};
  engine::BoolParameter directionalVertical{true};
  engine::ClampedFloatParameter directionalBand{0.25f, 0.0f, 0.5f};
  engine::ClampedFloatParameter stillStrength{2.0f, 0.0f, 25.0f};
  engine::ClampedFloatParameter bandLow{0.0f, 0.0f, 1.0f};
  engine::ClampedFloatParameter bandHigh{0.999f, 0.0f, 1.0f};
  engine::ClampedFloatParameter bandAmount{0.0f, 0.0f, 1.0f};
  engine::ClampedFloatParameter stillParamY{0.035f, 0.0f, 0.05f};
  engine::ClampedFloatParameter stillParamW{0.08f, 0.0f, 0.2f};
  engine::ClampedFloatParameter stillParamZ{0.45f, 0.0f, 1.0f};
  // Every movement is multiplied by this, so at 0 none passes the threshold and the screen term is
  // not damped.
  engine::ClampedFloatParameter motionResponse{0.5f, 0.0f, 1.0f};
  engine::ClampedFloatParameter fineDetail{0.006f, 0.0f, 0.03f};
  ExtraModeParameter extraMode{ExtraMode::Off};
  engine::FloatParameter extraValue{1.0f};
  engine::ClampedFloatParameter gradeZ{0.5f, -2.0f, 3.0f};
  engine::FloatParameter gradeX{1.05f};
  engine::ClampedFloatParameter gradeY{1.02f, 0.5f, 1.5f};
  engine::ClampedFloatParameter toneY{0.5f, 0.0f, 1.0f};
  engine::ClampedFloatParameter toneX{0.0f, 0.0f, 1.0f};
  engine::ClampedFloatParameter gradeW{0.0f, 0.0f, 2.0f};
  // May be 2D or 3D; Lookup chooses the keyword from the texture's actual type.
  engine::TextureParameter lookupTexture;
  engine::ClampedFloatParameter lookupContribution{0.0f, 0.0f, 1.0f};
  engine::BoolParameter depthOfField{false};
  FocusModeParameter focusMode{FocusMode::Manual};
  // Both limits apply to the Raycast distance only; Manual and Target distances are used as they
  // come.
  engine::FloatParameter focusMinDistance{0.0f};
  engine::FloatParameter focusMaxDistance{10000.0f};
  engine::Vector2Parameter focusScreenPoint{engine::Vector2(0.5f, 0.5f)};
  engine::FloatParameter focusOffset{0.0f};
  engine::LayerMaskParameter focusLayers{engine::LayerMask(-1)};
  engine::FloatParameter focusDistance{10.0f};
  BlurModelParameter blurModel{BlurModel::Simple};
  // In the same unit as the focus distance, whereas focalLength counts in thousandths of it: the
  // defaults 0.05 and 50 are the same length.
  engine::ClampedFloatParameter simpleFocalLength{0.05f, 0.005f, 0.5f};
  engine::FloatParameter simpleBlurScale{2.8f};
  engine::ClampedFloatParameter focalLength{50.0f, 1.0f, 300.0f};
  engine::ClampedFloatParameter aperture{2.0f, 1.0f, 32.0f};
  engine::ClampedFloatParameter sensorHeight{24.0f, 1.0f, 48.0f};
  // Scaled by frame time and capped: at 60 frames a second, 2 or more closes the whole gap in one
  // frame.
  engine::ClampedFloatParameter focusSpeed{1.0f, 0.001f, 5.0f};
  engine::BoolParameter limitBlurDistance{true};
  engine::BoolParameter preBlur{false};
  engine::ClampedFloatParameter preBlurRadius{4.0f, 0.0f, 32.0f};
  // Takes effect only with limitBlurDistance on; otherwise the camera's far plane is sent in its
  // place.
  engine::FloatParameter blurDistanceLimit{0.25f};
  engine::BoolParameter wideBlur{true};
  engine::ClampedFloatParameter blurParamZ{1.0f, 0.5f, 3.0f};
  engine::ClampedFloatParameter blurParamW{2.0f, 0.0f, 8.0f};
  ExtraBlurModeParameter extraBlurMode{ExtraBlurMode::Off};
  // Divides the blur direction as well as the target size, so the range has to start at 1.
  engine::ClampedIntParameter dofDownsample{2, 1, 5};
  engine::ClampedIntParameter dofSampleCount{6, 2, 16};
  engine::FloatParameter farParamX{1000.0f};
  engine::ClampedFloatParameter farParamScale{1.0f, 0.0f, 1.0f};
  engine::ClampedFloatParameter vignetteEdgeA{0.0f, 0.0f, 1.0f};
  engine::ClampedFloatParameter vignetteEdgeB{0.0f, 0.0f, 1.0f};
  engine::ClampedFloatParameter vignetteStrength{0.0f, 0.0f, 1.0f};
  engine::BoolParameter vignetteRounded{false};
  engine::ClampedFloatParameter vignetteRoundness{1.0f, 0.0f, 1.0f};
  // 1 is fully closed. A running pulse takes the place of this value.
  engine::ClampedFloatParameter vignetteClose{0.0f, 0.0f, 1.0f};
  VignetteModeParameter vignetteMode{VignetteMode::Fixed};
  engine::Vector2Parameter vignetteCenter{engine::Vector2(0.5f, 0.5f)};
  engine::ColorParameter vignetteColor{engine::Color(0, 0, 0, 1)};
  // Needs its override switched on as well as a texture; otherwise the mask keyword stays off.
  engine::TextureParameter vignetteMask;
  engine::IntParameter compositeDownsample{1};
  engine::ClampedFloatParameter grainIntensity{0.0f, 0.0f, 1.5f};
  engine::ClampedFloatParameter grainSize{1.2f, 1.0f, 5.0f};
  engine::ClampedFloatParameter grainResponse{0.25f, 0.0f, 1.0f};
  engine::TextureParameter grainTextureA;
  engine::TextureParameter grainTextureB;
  engine::ColorParameter grainColor{engine::Color(1, 1, 1, 1)};

  // Shared by all instances: overrides vignetteClose while above 0.
  static float pulseClose;
  // Pulses pulseClose; the caller starts it on any component. Duration above 0.
  static engine::IEnumerator PulseRoutine(float duration, float amplitude);

  engine::CustomPostProcessInjectionPoint injectionPoint() const override {
    return engine::CustomPostProcessInjectionPoint::AfterPostProcess;
  }
  bool IsActive() const override;
  void Setup() override;
  void Render(engine::CommandBuffer& cmd, engine::HDCamera& hdCamera, const engine::RTHandle& source,
              const engine::RTHandle& destination) override;
  void Cleanup() override;
  // A composite divisor of 0 or below becomes 1.
  void OnValidate() override;

  // Depth of field.
  void DepthOfField(engine::HDCamera& hdCamera, const engine::RTHandle& source, engine::CommandBuffer& cmd);
  void UpdateFocus(engine::CommandBuffer& cmd, engine::Camera& camera);
  // Leaves its result in rayFocus: the limited hit distance, or the far plane on a miss.
  void RaycastFocus(engine::Camera& camera);
  void TripleBlur(engine::CommandBuffer& cmd, const engine::RTHandlePtr& target, int pass);
  void SetBlurDirection(engine::CommandBuffer& cmd, float x, float y);
  // On false UpdateFocus returns early in every focus mode, and the focus globals are not written.
  bool EnsureTrigger();

  // Keeps `handle` at the camera's size over `divisor` (below 1 counts as 1).
  void EnsureTarget(engine::RTHandlePtr& handle, const engine::HDCamera& hdCamera, int divisor,
                    engine::GraphicsFormat format, engine::FilterMode filter);
  void BlitWithPass(engine::CommandBuffer& cmd, const engine::RTHandle& input, const engine::RTHandle& output, int pass);

  // Run-time state, for tests and inspection.
  engine::Ref<engine::Material> material;
  // The pose at the last movement that counted, which can be many frames old.
  engine::Vector3 previousForward;
  engine::Vector3 previousPosition;
  // Held between two limits while the camera moves and shrinking by a quarter per call at rest. It
  // is subtracted from stillStrength.
  float motionAccumulator = 0.0f;
  // x is the smoothed focus distance, y the blur factor, z and w the blur direction over the
  // divisor. UpdateFocus writes all four; SetBlurDirection changes only the last two.
  engine::Vector4 dofVector;
  // Starts at 0, so in play mode the first focus pull runs outwards from the camera.
  float smoothedFocus = 0.0f;
  float rayFocus = 0.0f;
  engine::Ref<CustomPostEffectTrigger> trigger;
  // Only during Render: the pipeline's handle lives for the call.
  const engine::RTHandle* sourceHandle = nullptr;
  engine::RTHandlePtr compositeTarget;
  std::array<engine::RTHandlePtr, 5> dofTargets;
  // Every target EnsureTarget has made since the last Setup or Cleanup; Cleanup releases through
  // this list and not through the members.
  std::vector<engine::RTHandlePtr> allocatedTargets;
  engine::Ref<engine::Texture2D> defaultGrainA;
  engine::Ref<engine::Texture2D> defaultGrainB;
  engine::RTHandlePtr directionalTarget;

 private:
  // intensityValue scales only the first component of the vector; the other three go over
  // unscaled.
  void MotionTerm(engine::Camera& camera, float intensityValue);
  void Lookup();
  void Vignette(engine::Camera& camera);
  void Grain();
};

// The pulse both routines share: an ease-out rise to `amplitude` over `duration`, then an
// ease-in fall back to 0, one `write` per frame at the end of the frame.
engine::IEnumerator PulseCurve(float duration, float amplitude, std::function<void(float)> write);

}  // namespace game
