#pragma once
// Sample components that fill a scene with text at start-up: floating labels of three
// kinds, a stack of identical labels built five ways, one label per point size down the
// left edge of an orthographic view, and an object turned into a frame-counting text.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/text/font_asset.h"

namespace engine {
template <class C>
class Declaration;
class TMP_Text;
class Transform;
}  // namespace engine

namespace game {

class RisingLabel;

// Kinds: 0 3D text, 1 legacy TextMesh, 2 interface text on its own canvas; others spawn
// nothing.
class TextDemoSpawner : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextDemoSpawner, engine::MonoBehaviour)

 public:
  static constexpr const char* kLabelText = "Text Demo";
  static constexpr const char* kLegacyFontResource = "Fonts/LiberationSans";

  int labelKind = 0;
  int labelCount = 12;
  bool staticScale = false;
  engine::Ref<RisingLabel> lastLabel;

  void Start() override;

  static void Declare(engine::Declaration<TextDemoSpawner>& d);
};

// Kinds 0 to 3 build a font asset (3 with smooth glyphs; 1 and 2 switch its shader) and
// 3D texts; kind 4 legacy TextMeshes; others nothing.
class TextGridBenchmark : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextGridBenchmark, engine::MonoBehaviour)

 public:
  static constexpr const char* kSampleText = "The <color=yellow>quick</color> brown fox";
  static constexpr const char* kKind1Shader = engine::TextShaders::kMobileDistanceField;
  static constexpr const char* kKind2Shader = engine::TextShaders::kDistanceFieldOverlay;

  int sampleCount = 100;
  int benchmarkKind = 0;
  engine::Ref<engine::Font> sourceFont;

  void Start() override;

  static void Declare(engine::Declaration<TextGridBenchmark>& d);
};

// A step of 0 or below would never end the sweep: it builds no label and warns once.
class TextSizeSweep : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextSizeSweep, engine::MonoBehaviour)

 public:
  static constexpr const char* kNamePrefix = "Size ";
  static constexpr const char* kNameSuffix = " Label";
  static constexpr const char* kTextSuffix = " pt";

  int sweepKind = 0;
  int firstSize = 12;
  int lastSize = 64;
  int sizeStep = 4;
  engine::Ref<engine::Transform> ownTransform;

  void Start() override;

  static void Declare(engine::Declaration<TextSizeSweep>& d);
};

class TextObjectBuilderDemo : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextObjectBuilderDemo, engine::MonoBehaviour)

 public:
  static constexpr const char* kFontAssetResource = "Fonts/LiberationSans SDF";
  static constexpr const char* kMaterialResource = "Fonts/LiberationSans SDF - Drop Shadow";
  static constexpr const char* kGreeting = "Hello World!";
  static constexpr const char* kCounterFormat = "The count is: {0}";

  int objectKind = 0;
  bool frozen = false;
  engine::Ref<engine::TMP_Text> ownText;
  int framesShown = 0;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<TextObjectBuilderDemo>& d);
};

}  // namespace game
