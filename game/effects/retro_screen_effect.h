/*
 * Declares a camera effect whose tunable values are public fields and whose materials, targets and
 * baked ramp live beside them as working state. Declare lists the fields that data may set;
 * Initialise, CreateTargets and BakeRamp fill the rest. The private Push methods copy the fields
 * into the materials on each rendered frame, so most changes take effect on the next image.
 * Changes to the curves wait for a bake.
 */
#pragma once
// The retro look as a camera image effect: a main pass, a colour pass and optional
// pattern and history passes, switched by keywords. Shares the volume's property names
// ("_" + the field's name) for the features both have; instead of palettes it can bake
// three curves into a colour ramp.
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector4.h"
#include "engine/render/camera_callbacks.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {
// A forward declaration is enough here, since the header only holds a reference; the source file
// includes the full type to read its texture.
class Sprite;
}

namespace game {

class RetroScreenEffect : public engine::MonoBehaviour, public engine::ImageEffect {
  ENGINE_OBJECT(RetroScreenEffect, engine::MonoBehaviour)

 public:
  // Both the size of `samples` and the upper limit that BakeRamp checks, so the two can't drift
  // apart.
  static constexpr int kMaxSamples = 50;
  static constexpr const char* kMainShader = "Hidden/RetroScreen/Main";
  static constexpr const char* kColourShader = "Hidden/RetroScreen/Colour";
  static constexpr const char* kHistoryShader = "Hidden/RetroScreen/History";
  static constexpr const char* kHistoryCompositeShader = "Hidden/RetroScreen/HistoryComposite";
  static constexpr const char* kClearShader = "Hidden/RetroScreen/Clear";
  static constexpr const char* kPatternShader = "Hidden/RetroScreen/Pattern";
  // Indexed directly by colourMode, hence valid for 0 to 2 only; mode 3 uses kRampKeyword.
  static constexpr const char* kColourModeKeywords[3] = {"RETRO_COLOUR_MODE_0", "RETRO_COLOUR_MODE_1",
                                                         "RETRO_COLOUR_MODE_2"};
  static constexpr const char* kRampKeyword = "RETRO_COLOUR_RAMP";
  static constexpr const char* kColourKeyword = "RETRO_COLOUR";
  static constexpr const char* kFinalKeyword = "RETRO_FINAL";

  RetroScreenEffect();

  float frameTime = 0.0f;
  engine::Ref<engine::Shader> mainShader, colourShader, historyShader, historyCompositeShader, clearShader,
      patternShader;
  // Made by Initialise and destroyed in OnDestroy, in contrast to the shaders above, which are
  // assigned from outside.
  engine::Ref<engine::Material> mainMaterial, colourMaterial, historyMaterial, historyCompositeMaterial,
      clearMaterial, patternMaterial;
  // All sized like the source and remade together when it changes. historyOutput and historyTarget
  // carry content from one frame to the next; the others are scratch or blank.
  engine::Ref<engine::RenderTexture> mainTarget, colourTarget, historyOutput, historyTarget, historyScratch,
      blankTarget;
  // Kept apart because its size follows the line count, so it can be remade while the others stay.
  engine::Ref<engine::RenderTexture> patternTarget;
  bool colourSwitch = true;
  // 0 to 2 select a mode keyword and 3 selects the baked ramp. Any other value leaves all four
  // keywords off.
  int colourMode = 0;
  float lines = 240.0f;
  float finalAmount = 1.0f;
  bool finalEnabled = false;
  engine::AnimationCurve rampCurve1;
  engine::AnimationCurve rampCurve2;
  engine::AnimationCurve rampCurve3;
  // Must lie between 0 and the smaller of kMaxSamples and rampWidth, or BakeRamp throws. The
  // default 21 fits the default width of 50.
  int rampSamples = 21;
  // When false, the ramp changes only through Initialise, RefreshRamp or a direct BakeRamp call.
  bool rampBakeEveryFrame = false;
  bool rampThirdFollowsSecond = true;
  int rampWidth = 50;
  engine::Ref<engine::Texture2D> rampTexture;
  engine::Vector4 rampOffsets;
  // One row per sample with the raw curve values, before rampOffsets is added; negative values are
  // kept here.
  std::array<std::array<float, 3>, kMaxSamples> samples{};
  bool featureLEnabled = true;
  float featureMValue1 = 2.0f;
  // Only the value 1 turns the feature M keyword on.
  int featureMMode = 0;
  float featureMValue2 = 1.2f;
  float featureLValue1 = 2.0f, featureLValue2 = 3.0f, featureLValue3 = 25.0f, featureLValue4 = 25.0f;
  bool featureNEnabled = false;
  float featureNValue1 = 1.0f, featureNValue2 = 1.0f;
  // Also caps the height of patternTarget: the smaller of this and the resolved line count is
  // used, with a minimum of 1.
  float patternLines = 240.0f;
  float patternValue = 0.0f;
  bool patternAEnabled = false;
  float patternAAmount = 0.016f;
  bool featureCEnabled = true;
  float featureCValue1 = 0.15f, featureCValue2 = 0.83f;
  bool patternCEnabled = true;
  float patternCValue1 = 0.63f, patternCValue2 = 1.0f, patternCValue3 = 1.0f;
  bool patternBEnabled = true;
  float patternBValue1 = 1.0f, patternBValue2 = 5.0f;
  bool featureDEnabled = false;
  float featureDValue = 10.0f;
  bool featureEEnabled = false;
  float featureEValue = 1.0f;
  bool featureFEnabled = true;
  bool featureIEnabled = false;
  float featureIValue = 1.0f;
  bool featureJEnabled = false;
  float featureJValue = 1.0f;
  bool featureGEnabled = true;
  float featureGValue = 0.5f;
  bool featureHEnabled = false;
  float featureHValue1 = 1.0f, featureHValue2 = 1.0f;
  bool featureKEnabled = false;
  float featureKOffset1 = 0.0f, featureKOffset2 = 0.0f, featureKOffset3 = 0.0f;
  float featureKScale1 = 1.0f, featureKScale2 = 1.0f, featureKScale3 = 1.0f;
  float featureKExtra = 1.0f;
  bool historyEnabled = false;
  float historyValue1 = 0.1f, historyValue2 = 2.0f, historyValue3 = 0.82f;
  engine::Color historyColour{1, 0.5f, 0, 1};
  // Has an effect only while historyEnabled is true: it shows historyTarget instead of the
  // composite.
  bool outputRawHistory = false;
  bool useUnscaledTime = false;
  engine::Ref<engine::Texture> overrideImage;
  engine::Ref<engine::Sprite> overrideSprite;

  void Start() override { Initialise(); }
  void OnDestroy() override;
  // The engine's validation message: bakes again in colour mode 3.
  void RefreshRamp();
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
  // IndexOutOfRangeException when `rampSamples` is above 50 or `rampWidth`, before any write.
  void BakeRamp();

  static void Declare(engine::Declaration<RetroScreenEffect>& d);

 private:
  void Initialise();
  void CreateTargets(engine::RenderTexture& source);
  static void SetKeyword(engine::Material& m, bool flag, const char* keyword);
  void PushMain(engine::Material& m, float m_lines);
  void PushColour(engine::Material& m, float m_lines);
  void PushPattern(engine::Material& m);
  // The floats (and keywords) whose use names the material, a bit of the use mask.
  void PushFields(engine::Material& m, unsigned use, bool keywords);
};

}  // namespace game
