/*
 * Declares the parameters of the look and the state it carries from frame to frame. The engine
 * calls Render with the camera's image; Render reads the parameters, prepares materials and
 * targets through the private helpers and draws the passes. Materials and targets are created on
 * demand, so they are null before the first Render and again after Cleanup. A new parameter needs
 * three matching edits: the member here, its AddParameter call and its row in the table of the
 * source file, at the same position in both lists.
 */
#pragma once
// The retro look as a custom post-process of a volume profile: the frame drawn through a
// main shader at a low resolution with a palette, an optional pattern made in its own
// pass, an optional frame history, and a final pass into the destination. Switches reach
// the shaders as 1 or 0; every pushed parameter has the property "_" + its name.
#include <memory>
#include <string>

#include "engine/render/custom_post_process.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/volume_parameter.h"
#include "game/effects/post_effect_tables.h"

namespace game {

class RetroPostEffectVolume : public engine::CustomPostProcessVolumeComponent {
  ENGINE_OBJECT(RetroPostEffectVolume, engine::CustomPostProcessVolumeComponent)

 public:
  // The same constants register the shaders and look them up, so a rename here changes both sides.
  // The shader sources must follow.
  static constexpr const char* kMainShader = "Hidden/Retro/Main";
  static constexpr const char* kFinalShader = "Hidden/Retro/Final";
  static constexpr const char* kPatternShader = "Hidden/Retro/Pattern";
  static constexpr const char* kHistoryShader = "Hidden/Retro/History";
  static constexpr const char* kMissingShaderStart = "RetroPostEffectVolume: shader '";
  static constexpr const char* kMissingShaderEnd = "' was not found.";

  // Properties beside the parameters'.
  static constexpr const char* kTime = "_RetroTime";
  // Screen, resolution and pattern are vectors of width, height and their reciprocals.
  static constexpr const char* kScreen = "_RetroScreen";
  static constexpr const char* kResolution = "_RetroResolution";
  static constexpr const char* kPattern = "_RetroPattern";
  static constexpr const char* kInput = "_RetroInput";
  static constexpr const char* kPalette = "_RetroPalette";
  static constexpr const char* kPaletteSize = "_RetroPaletteSize";
  static constexpr const char* kPatternTexture = "_RetroPatternTexture";
  static constexpr const char* kHistory = "_RetroHistory";
  // The main output of the last frame that ran the history.
  static constexpr const char* kPreviousInput = "_RetroPreviousInput";

  RetroPostEffectVolume();
  ~RetroPostEffectVolume() override;

  engine::BoolParameter fixedResolution{false};
  // An index into the preset table: 0 is the camera's size, 2 is 640 x 480 and 16, the last, is
  // custom.
  engine::IntParameter resolutionPreset{2};
  // Results as much as settings: Render overwrites both, except when the custom preset is chosen
  // and fixedResolution is on.
  engine::NoInterpIntParameter resolutionWidth{640};
  engine::NoInterpIntParameter resolutionHeight{480};
  engine::BoolParameter featureAEnabled{false};
  engine::IntParameter featureAMode{2};
  engine::BoolParameter featureAOption{true};
  engine::ClampedIntParameter featureALevel1{2, 0, 255};
  engine::ClampedIntParameter featureALevel2{2, 0, 255};
  engine::ClampedIntParameter featureALevel3{2, 0, 255};
  engine::ClampedIntParameter featureALevel4{2, 0, 255};
  engine::ClampedIntParameter featureALevel5{1, 0, 255};
  engine::ColorParameter featureAColour{engine::Color(1, 1, 1, 1)};
  engine::BoolParameter featureBEnabled{false};
  engine::NoInterpIntParameter featureBMode{3};
  engine::ClampedFloatParameter featureBAmount{1.0f, -1.0f, 3.0f};
  engine::BoolParameter paletteEnabled{false};
  // An index into the palette table. Entry 17, after the built-in ones, stands for customPalette.
  engine::NoInterpIntParameter paletteIndex{0};
  engine::ClampedIntParameter paletteSetting{5, 0, 30};
  // Read only while the custom palette entry is selected.
  engine::TextureParameter customPalette;
  engine::BoolParameter finalEnabled{false};
  engine::NoInterpIntParameter finalMode{0};
  engine::ClampedFloatParameter finalAmount{1.0f, 0.0f, 5.0f};
  // While on, the pattern takes the resolution Render settled on, and patternWidth and
  // patternHeight are not used.
  engine::BoolParameter patternFollowsResolution{true};
  engine::NoInterpIntParameter patternWidth{640};
  engine::NoInterpIntParameter patternHeight{480};
  // Patterns A, B and C share one pass and one target; one of the three switches is enough to draw
  // it.
  engine::BoolParameter patternAEnabled{false};
  engine::ClampedFloatParameter patternAAmount{0.016f, 0.0f, 1.0f};
  engine::BoolParameter featureCEnabled{false};
  engine::ClampedFloatParameter featureCValue1{0.3f, 0.0f, 1.0f};
  engine::ClampedFloatParameter featureCValue2{0.83f, 0.0f, 1.0f};
  engine::BoolParameter patternBEnabled{false};
  engine::ClampedFloatParameter patternBValue1{1.0f, 0.0f, 10.0f};
  engine::ClampedFloatParameter patternBValue2{5.0f, 0.0f, 10.0f};
  engine::BoolParameter patternCEnabled{false};
  engine::ClampedFloatParameter patternCValue1{0.63f, 0.0f, 1.5f};
  // Goes to two materials: to the pattern with the other values, and to the main one after the
  // pattern is drawn.
  engine::ClampedFloatParameter patternCValue2{1.0f, 0.0f, 1.5f};
  engine::ClampedFloatParameter patternCValue3{1.0f, 0.0f, 1.5f};
  engine::BoolParameter featureDEnabled{false};
  engine::ClampedFloatParameter featureDValue{10.0f, 0.0f, 20.0f};
  engine::BoolParameter featureEEnabled{false};
  engine::ClampedFloatParameter featureEValue{1.0f, -3.0f, 3.0f};
  engine::BoolParameter featureFEnabled{false};
  engine::BoolParameter featureGEnabled{false};
  engine::ClampedFloatParameter featureGValue{0.5f, 0.0f, 5.0f};
  engine::BoolParameter featureHEnabled{false};
  engine::ClampedFloatParameter featureHValue1{1.0f, 0.0f, 15.0f};
  engine::ClampedFloatParameter featureHValue2{1.0f, 0.0f, 5.0f};
  engine::BoolParameter featureIEnabled{false};
  engine::ClampedFloatParameter featureIValue{1.0f, 0.0f, 5.0f};
  engine::BoolParameter featureJEnabled{false};
  engine::ClampedFloatParameter featureJValue{1.0f, 0.0f, 5.0f};
  engine::BoolParameter featureKEnabled{false};
  engine::ClampedFloatParameter featureKOffset1{0.0f, -0.25f, 0.25f};
  engine::ClampedFloatParameter featureKOffset2{0.0f, -0.25f, 0.25f};
  engine::ClampedFloatParameter featureKOffset3{0.0f, -0.25f, 0.25f};
  engine::ClampedFloatParameter featureKScale1{1.0f, -2.0f, 2.0f};
  engine::ClampedFloatParameter featureKScale2{1.0f, -2.0f, 2.0f};
  engine::ClampedFloatParameter featureKScale3{1.0f, -2.0f, 2.0f};
  // Costs three more targets of the camera's size, plus a draw and two copies per frame.
  engine::BoolParameter historyEnabled{false};
  engine::ClampedFloatParameter historyValue1{0.1f, 0.0f, 1.0f};
  engine::ClampedFloatParameter historyValue2{2.0f, 0.0f, 3.0f};
  engine::ClampedFloatParameter historyValue3{0.82f, 0.0f, 1.0f};
  engine::ColorParameter historyColour{engine::Color(1, 0.5f, 0, 1)};
  // Also lets the final pass read the last history output after historyEnabled is switched off, as
  // long as that target exists.
  engine::BoolParameter historyToFinal{false};
  engine::BoolParameter useUnscaledTime{false};
  // Puts overrideImage in place of the camera's image as the input of the main pass.
  engine::BoolParameter overrideEnabled{false};
  engine::TextureParameter overrideImage;

  bool IsActive() const override;
  // Not const in effect: it writes the resolution parameters, the frame time and the cached
  // resources.
  void Render(engine::CommandBuffer& cmd, engine::HDCamera& camera, const engine::RTHandle& source,
              const engine::RTHandle& destination) override;
  void Cleanup() override;

  // For tests and the log.
  const engine::Ref<engine::Material>& mainMaterial() const { return main_; }
  // Null as well when its shader was not found.
  const engine::Ref<engine::Material>& finalMaterial() const { return final_; }
  const engine::Ref<engine::Material>& patternMaterial() const { return pattern_; }
  const engine::Ref<engine::Material>& historyMaterial() const { return history_; }
  const engine::RTHandlePtr& mainOutput() const { return mainOutput_; }
  const engine::RTHandlePtr& patternTarget() const { return patternTarget_; }
  // Null until a custom image has been used; the volume keeps ownership.
  const PostEffectTextureBuilder* customEntry() const { return custom_.get(); }
  float frameTime() const { return frameTime_; }

 private:
  // Must run before the passes on each Render, since switches, sizes and the custom image can
  // change between calls.
  void PrepareResources(const engine::HDCamera& camera, float patternW, float patternH);
  void CreateMaterial(engine::Ref<engine::Material>& field, const char* shaderName);
  // Allocates when missing or of another size.
  static void EnsureTarget(engine::RTHandlePtr& target, int width, int height);
  static void SetSwitch(engine::Material& m, bool flag, int id);
  // Pushes the parameters whose use names the material (a bit of `kUses`).
  void Push(engine::Material& m, unsigned material, bool skipPatternCValue2 = false) const;

  // The strip built from customPalette. The next three fields record which image it came from, so
  // that it is rebuilt only for another one.
  std::unique_ptr<PostEffectTextureBuilder> custom_;
  std::string customName_;
  // Holds a reference to the image, so the comparison is made against the object used for the last
  // build.
  engine::Ref<engine::Texture> customImage_;
  bool customBuilt_ = false;
  float frameTime_ = 0.0f;
  engine::Ref<engine::Material> main_;
  engine::Ref<engine::Material> final_;
  engine::Ref<engine::Material> pattern_;
  engine::Ref<engine::Material> history_;
  engine::RTHandlePtr patternTarget_;
  // The size asked for at the last allocation, compared with the wanted one to decide on a new
  // target.
  int patternSize_[2] = {0, 0};
  engine::RTHandlePtr mainOutput_;
  engine::RTHandlePtr historyOutput_;
  // This and previousMain_ carry images from one frame to the next, so they must not be used as
  // scratch space by another pass.
  engine::RTHandlePtr previousHistory_;
  engine::RTHandlePtr previousMain_;
  engine::RTHandlePtr overrideCopy_;
};

}  // namespace game
