/*
 * Sample components that build text objects in Start, with a kind number choosing how the text is
 * made. TextDemoSpawner scatters labels and gives them a RisingLabel, TextGridBenchmark makes
 * samples that share one font source, and TextSizeSweep stacks a column of growing sizes in a view
 * scaled to pixels. TextObjectBuilderDemo goes on working after Start: it reuses or adds its text
 * component there, and Update writes a counter into it.
 */
#include "game/samples/text/text_spawners.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/text/text_mesh.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/samples/text/rising_label.h"

using namespace engine;

namespace game {

namespace {

// x, then z, on the ground square the demos use.
Vector3 GroundPoint(float y) {
  // Separate statements fix the order of the two draws; inside the Vector3 argument list it would
  // be unspecified.
  const float x = Random::Range(-95.0f, 95.0f);
  const float z = Random::Range(-95.0f, 95.0f);
  return Vector3(x, y, z);
}

}  // namespace

void TextDemoSpawner::Start() {
  for (int i = 0; i < labelCount; ++i) {
    if (labelKind == 0) {
      Ref<GameObject> go = GameObject::Create();
      go->transform()->set_position(GroundPoint(0.25f));
      auto text = go->AddComponent<TextMeshPro>();
      text->set_autoSizeTextContainer(true);
      // The pivot at the bottom middle puts the label's foot, not its centre, at the ground point.
      text->rectTransform()->set_pivot(Vector2(0.5f, 0));
      text->set_alignment(TextAlignmentOptions::Bottom);
      text->set_fontSize(96);
      text->set_enableKerning(false);
      text->set_color(SampleYellow());
      text->set_text(kLabelText);
      text->set_isTextObjectScaleStatic(staticScale);
      // Overwritten on each pass, so after the loop lastLabel refers to the label built last.
      lastLabel = go->AddComponent<RisingLabel>();
      lastLabel->labelKind = 0;
      lastLabel->staticScale = staticScale;
    } else if (labelKind == 1) {
      Ref<GameObject> go = GameObject::Create();
      go->transform()->set_position(GroundPoint(0.25f));
      auto mesh = go->AddComponent<TextMesh>();
      mesh->set_font(Resources::Load<Font>(kLegacyFontResource));
      // A TextMesh draws through its object's renderer, which needs the font's own material to
      // find the glyphs. The font is read back from the mesh, so it must be set first.
      go->GetComponent<Renderer>()->set_material(mesh->font()->material());
      mesh->set_anchor(TextAnchor::LowerCenter);
      mesh->set_fontSize(96);
      mesh->set_color(SampleYellow());
      mesh->set_text(kLabelText);
      lastLabel = go->AddComponent<RisingLabel>();
      lastLabel->labelKind = 1;
    } else if (labelKind == 2) {
      Ref<GameObject> holder = GameObject::Create();
      auto canvas = holder->AddComponent<Canvas>();
      canvas->set_worldCamera(Ref<Camera>(&*Camera::main()));
      // At this scale ten canvas units span one world unit, so text laid out in canvas units fits
      // the scene.
      holder->transform()->set_localScale(Vector3(0.1f, 0.1f, 0.1f));
      holder->transform()->set_position(GroundPoint(5.0f));
      Ref<GameObject> textObject = GameObject::Create();
      auto text = textObject->AddComponent<TextMeshProUGUI>();
      // Passing false keeps the text's local values, so it takes on the holder's position and
      // scale.
      text->rectTransform()->SetParent(holder->transform(), false);
      text->set_color(SampleYellow());
      text->set_alignment(TextAlignmentOptions::Bottom);
      text->set_fontSize(96);
      text->set_text(kLabelText);
      lastLabel = holder->AddComponent<RisingLabel>();
      // The label gets 0, as for kind 0; the 2 is a choice of this spawner and is not passed on.
      lastLabel->labelKind = 0;
    }
  }
}

void TextDemoSpawner::Declare(Declaration<TextDemoSpawner>& d) {
  d.Field("labelKind", &TextDemoSpawner::labelKind)
      .Field("labelCount", &TextDemoSpawner::labelCount)
      .Field("staticScale", &TextDemoSpawner::staticScale)
      .Field("lastLabel", &TextDemoSpawner::lastLabel);
}

ENGINE_REGISTER(TextDemoSpawner)

void TextGridBenchmark::Start() {
  // Kinds 0 to 3 use a generated font asset and 4 uses TextMesh; other values build nothing.
  if (benchmarkKind < 0 || benchmarkKind > 4) return;
  Ref<TMP_FontAsset> asset;
  if (benchmarkKind <= 3) {
    const GlyphRenderMode mode = benchmarkKind == 3 ? GlyphRenderMode::SMOOTH : GlyphRenderMode::SDFAA;
    // Made once and shared by the samples: sampled at 90 points with a padding of 9, in 256 by 256
    // atlases that are filled as glyphs are needed.
    asset = TMP_FontAsset::CreateFontAsset(sourceFont, 90, 9, mode, 256, 256, AtlasPopulationMode::Dynamic, true);
    // The shader is changed on the asset's material before the loop, so the samples pick it up
    // when they take the font.
    if (benchmarkKind == 1) asset->material()->set_shader(Shader::Find(kKind1Shader));
    if (benchmarkKind == 2) asset->material()->set_shader(Shader::Find(kKind2Shader));
  }
  for (int i = 0; i < sampleCount; ++i) {
    Ref<GameObject> go = GameObject::Create();
    go->transform()->set_position(Vector3(0, 1.2f, 0));
    if (benchmarkKind <= 3) {
      auto text = go->AddComponent<TextMeshPro>();
      text->set_font(asset);
      text->set_fontSize(128);
      text->set_text(kSampleText);
      text->set_alignment(TextAlignmentOptions::Center);
      text->set_color(SampleYellow());
      // Replaces the 128 set above, so kind 3 ends at 132.
      if (benchmarkKind == 3) text->set_fontSize(132);
    } else {
      auto mesh = go->AddComponent<TextMesh>();
      go->GetComponent<Renderer>()->set_material(sourceFont->material());
      mesh->set_font(sourceFont);
      mesh->set_anchor(TextAnchor::MiddleCenter);
      mesh->set_fontSize(130);
      mesh->set_color(SampleYellow());
      mesh->set_text(kSampleText);
    }
  }
}

void TextGridBenchmark::Declare(Declaration<TextGridBenchmark>& d) {
  d.Field("sampleCount", &TextGridBenchmark::sampleCount)
      .Field("benchmarkKind", &TextGridBenchmark::benchmarkKind)
      .Field("sourceFont", &TextGridBenchmark::sourceFont);
}

ENGINE_REGISTER(TextGridBenchmark)

void TextSizeSweep::Start() {
  ownTransform = transform();
  const int half = Screen::height() / 2;
  // The orthographic size is half the view's height, so one world unit covers one pixel: a screen
  // 1080 high gives 540. This happens before the kind test, so it applies to other kinds too.
  Camera::main()->set_orthographicSize(static_cast<float>(half));
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  if (sweepKind != 0) return;
  // A step of 0 would never get past lastSize, and a negative one would move away from it.
  if (sizeStep <= 0) {
    Debug::LogWarning("TextSizeSweep: the size step must be above 0; no labels are built", this);
    return;
  }
  float sum = 0;
  // 64 bits, so a last size near the top of the range cannot overflow the step.
  for (int64_t size = firstSize; size <= lastSize; size += sizeStep) {
    const std::string number = std::to_string(size);
    Ref<GameObject> go = GameObject::Create(kNamePrefix + number + kNameSuffix);
    // Stops once the column is longer than the view: with half at 540, when sum passes 1080.
    if (sum > 2.0f * static_cast<float>(half)) break;
    const float h = static_cast<float>(half);
    // Starts near the top left corner, 2.5 percent inside, and goes down by the sizes placed so
    // far. At 1920 by 1080 the first label is at x -936, y 526.5; after sizes 10 and 12 the third
    // is 22 lower.
    go->transform()->set_position(ownTransform->position() + Vector3(-h * aspect * 0.975f, h * 0.975f - sum, 0));
    auto text = go->AddComponent<TextMeshPro>();
    // With the pivot at the left middle, labels of different widths share one left edge.
    text->rectTransform()->set_pivot(Vector2(0, 0.5f));
    text->set_enableWordWrapping(false);
    text->set_extraPadding(true);
    text->set_isOrthographic(true);
    text->set_fontSize(static_cast<float>(size));
    text->set_text(number + kTextSuffix);
    text->set_color(SampleWhite());
    sum += static_cast<float>(size);
  }
}

void TextSizeSweep::Declare(Declaration<TextSizeSweep>& d) {
  d.Field("sweepKind", &TextSizeSweep::sweepKind)
      .Field("firstSize", &TextSizeSweep::firstSize)
      .Field("lastSize", &TextSizeSweep::lastSize)
      .Field("sizeStep", &TextSizeSweep::sizeStep)
      .Field("ownTransform", &TextSizeSweep::ownTransform);
}

ENGINE_REGISTER(TextSizeSweep)

void TextObjectBuilderDemo::Start() {
  if (objectKind == 0) {
    ownText = GetComponent<TextMeshPro>();
    if (!ownText) ownText = gameObject()->AddComponent<TextMeshPro>();
  } else {
    ownText = GetComponent<TextMeshProUGUI>();
    if (!ownText) ownText = gameObject()->AddComponent<TextMeshProUGUI>();
  }
  ownText->set_font(Resources::Load<TMP_FontAsset>(kFontAssetResource));
  // Set after the font, because assigning a font can bring in that font's own material.
  ownText->set_fontSharedMaterial(Resources::Load<Material>(kMaterialResource));
  ownText->set_fontSize(120);
  ownText->set_text(kGreeting);
  // Infinite limits ask for the size of the text without wrapping, so this has to follow the font,
  // size and text settings above.
  ownText->rectTransform()->set_sizeDelta(ownText->GetPreferredValues(INFINITY, INFINITY));
}

void TextObjectBuilderDemo::Update() {
  if (frozen) return;
  // Shows 0 to 999 and starts over: frame 1000 shows 0 again. Once the counter has wrapped the
  // remainder is negative: 2147483647 gives 647 and the next frame -648.
  ownText->SetText(kCounterFormat, static_cast<float>(framesShown % 1000));
  // Wraps past the top, as the runtime's 32-bit integers do.
  framesShown = static_cast<int>(static_cast<uint32_t>(framesShown) + 1u);
}

void TextObjectBuilderDemo::Declare(Declaration<TextObjectBuilderDemo>& d) {
  d.Field("objectKind", &TextObjectBuilderDemo::objectKind)
      .Field("frozen", &TextObjectBuilderDemo::frozen)
      .Field("ownText", &TextObjectBuilderDemo::ownText)
      .Field("framesShown", &TextObjectBuilderDemo::framesShown);
}

ENGINE_REGISTER(TextObjectBuilderDemo)

}  // namespace game
