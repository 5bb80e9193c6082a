/*
 * Checks the text demo components by setting their public fields, stepping the world so they build
 * their labels, and then inspecting the objects found by name prefix, by type or through the
 * component's own reference. Fields that shape the build must therefore be set before the
 * component's first step. Expected sweep positions come from the camera's orthographic size and
 * the label sizes, while the spawner's random position comes from scripted draws. The counter demo
 * is stepped further, with its fields changed between steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/screen.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/samples/text/rising_label.h"
#include "game/samples/text/text_spawners.h"
#include "game/samples/text/text_samples_fixture.h"

using namespace engine;

namespace textsamples {
namespace {

// Calling rfind with position 0 tests the prefix at the start alone, without searching the rest.
// Results keep the world's visiting order, and the tests rely on that being creation order when
// they read front and back.
std::vector<Ref<GameObject>> Named(const std::string& prefix) {
  std::vector<Ref<GameObject>> out;
  World::Current().ForEachObject([&](GameObject& g) {
    if (g.name().rfind(prefix, 0) == 0) out.emplace_back(&g);
  });
  return out;
}

TEST(TextSizeSweep, LaysOutOneLabelPerSizeDownTheLeftEdgeUntilTheScreenIsFull) {
  // Half the height is the camera size: 720 gives 360, and 101 gives 50, not 50.5. The first label
  // sits at 0.975 of that, 351, and each next one lies lower by the size of the label above it:
  // with sizes 12, 16, 20 and 24 the heights are 351, 339, 323 and 303. The fourteenth has size
  // 64, and 351 less the thirteen sizes from 12 to 60, 468 in all, is -117.
  struct Case {
    const char* name;
    int width, height, step;
    float orthographicSize;
    int labels;
    std::vector<float> firstYs;
    float lastY;
    bool textlessLast;
  } cases[] = {
      {"1280 x 720", 1280, 720, 4, 360, 14, {351, 339, 323, 303}, -117, false},
      {"100 high", 100, 100, 4, 50, 6, {48.75f, 36.75f}, 48.75f - 100, true},
      {"odd height rounds half down", 100, 101, 4, 50, 6, {48.75f}, 48.75f - 100, true},
      {"step 0", 1280, 720, 0, 360, 0, {}, 0, false},
      {"negative step", 1280, 720, -4, 360, 0, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleWorld s;
    Screen::SetResolution(c.width, c.height, false);
    Log::Clear();
    auto host = GameObject::Create("Sweep");
    host->transform()->set_position(Vector3(0, 0, 0));
    auto sweep = host->AddComponent<game::TextSizeSweep>();
    sweep->sizeStep = c.step;
    s.world.Step();
    EXPECT_EQ(Camera::main()->orthographicSize(), c.orthographicSize);
    std::vector<Ref<GameObject>> made = Named(game::TextSizeSweep::kNamePrefix);
    std::vector<Ref<TextMeshPro>> labels;
    for (auto& g : made)
      if (auto t = g->GetComponent<TextMeshPro>()) labels.push_back(t);
    ASSERT_EQ(static_cast<int>(labels.size()), c.labels);
    // At 100 high, sizes 12 to 32 make six labels, and a seventh object, named for size 36, exists
    // without a text component, so objects outnumber labels by one.
    EXPECT_EQ(made.size(), labels.size() + (c.textlessLast ? 1 : 0));
    EXPECT_EQ(Log::Contains(LogType::Warning, "size step"), c.step <= 0);
    // With no labels the checks below would index an empty vector.
    if (c.labels == 0) continue;
    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    const float half = c.orthographicSize;
    for (size_t i = 0; i < c.firstYs.size(); ++i)
      EXPECT_FLOAT_EQ(labels[i]->transform()->position().y, c.firstYs[i]) << i;
    EXPECT_FLOAT_EQ(labels.back()->transform()->position().y, c.lastY);
    EXPECT_FLOAT_EQ(labels[0]->transform()->position().x, -half * aspect * 0.975f);
    EXPECT_EQ(labels[0]->gameObject()->name(), "Size 12 Label");
    EXPECT_EQ(labels[0]->text(), "12 pt");
    EXPECT_EQ(labels[0]->fontSize(), 12);
    EXPECT_EQ(labels[0]->rectTransform()->pivot(), Vector2(0, 0.5f));
    EXPECT_FALSE(labels[0]->enableWordWrapping());
    EXPECT_TRUE(labels[0]->isOrthographic());
    EXPECT_TRUE(labels[0]->extraPadding());
    if (c.textlessLast) {
      EXPECT_EQ(made.back()->name(), "Size 36 Label");
    }
  }
}

TEST(TextSizeSweep, FollowsItsOwnPositionAndOtherKindsBuildNothing) {
  SampleWorld s;
  Screen::SetResolution(1280, 720, false);
  auto host = GameObject::Create("Sweep");
  host->transform()->set_position(Vector3(10, 20, 30));
  host->AddComponent<game::TextSizeSweep>();
  auto other = GameObject::Create("Other")->AddComponent<game::TextSizeSweep>();
  // Named collects labels from the whole world, so exactly 14 shows that this kind added none.
  other->sweepKind = 1;
  s.world.Step();
  std::vector<Ref<GameObject>> made = Named(game::TextSizeSweep::kNamePrefix);
  ASSERT_EQ(made.size(), 14u);
  // The host's position is added to the layout: x is 10 - 624 = -614, y is 20 + 351 = 371, and z
  // carries over as 30.
  EXPECT_EQ(made[0]->transform()->position(), Vector3(10 - 624, 20 + 351, 30));
}

TEST(TextDemoSpawner, SpawnsEachKindOfLabelAndHandsItARisingLabel) {
  SampleWorld s;
  ScriptedRandom script;
  // The two draws become x and z in that order; the height of 5 is fixed for this kind.
  for (double v : {3, -4}) script.Queue(v);
  auto spawner = GameObject::Create("Spawner")->AddComponent<game::TextDemoSpawner>();
  spawner->labelKind = 2;
  spawner->labelCount = 1;
  s.world.Step();
  ASSERT_TRUE(spawner->lastLabel);
  Ref<GameObject> holder = spawner->lastLabel->gameObject();
  auto canvas = holder->GetComponent<Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->worldCamera(), Camera::main());
  EXPECT_EQ(holder->transform()->position(), Vector3(3, 5, -4));
  EXPECT_EQ(holder->transform()->localScale(), Vector3(0.1f, 0.1f, 0.1f));
  ASSERT_EQ(holder->transform()->childCount(), 1);
  auto text = holder->transform()->GetChild(0)->GetComponent<TextMeshProUGUI>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->alignment(), TextAlignmentOptions::Bottom);
  // The two components do not share one meaning of labelKind: the spawner's kind 2 hands over 0,
  // while kinds 0 and 1 below pass through unchanged.
  EXPECT_EQ(spawner->lastLabel->labelKind, 0);

  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    auto other = GameObject::Create("Spawner")->AddComponent<game::TextDemoSpawner>();
    other->labelKind = kind;
    other->labelCount = 1;
    other->staticScale = true;
    s.world.Step();
    ASSERT_TRUE(other->lastLabel);
    Ref<GameObject> go = other->lastLabel->gameObject();
    EXPECT_EQ(go->transform()->position().y, 0.25f);
    EXPECT_EQ(other->lastLabel->labelKind, kind);
    if (kind == 0) {
      auto t = go->GetComponent<TextMeshPro>();
      ASSERT_TRUE(t);
      EXPECT_TRUE(t->autoSizeTextContainer());
      EXPECT_TRUE(t->isTextObjectScaleStatic());
      EXPECT_TRUE(other->lastLabel->staticScale);
      EXPECT_EQ(t->rectTransform()->pivot(), Vector2(0.5f, 0));
    } else {
      auto m = go->GetComponent<TextMesh>();
      ASSERT_TRUE(m);
      ASSERT_TRUE(m->font());
      // The legacy text draws glyphs from the font's atlas, so its renderer needs the font's own
      // material.
      EXPECT_EQ(go->GetComponent<Renderer>()->sharedMaterial(), m->font()->material());
      EXPECT_EQ(m->anchor(), TextAnchor::LowerCenter);
    }
  }
}

TEST(TextDemoSpawner, NoCountOrAnUnknownKindSpawnsNothing) {
  SampleWorld s;
  auto none = GameObject::Create("None")->AddComponent<game::TextDemoSpawner>();
  none->labelCount = 0;
  auto unknown = GameObject::Create("Unknown")->AddComponent<game::TextDemoSpawner>();
  unknown->labelKind = 3;
  s.world.Step();
  EXPECT_FALSE(none->lastLabel);
  EXPECT_FALSE(unknown->lastLabel);
  EXPECT_TRUE(FindObjectsOfType<game::RisingLabel>(true).empty());
}

TEST(TextGridBenchmark, BuildsTheFontAssetAndLabelsOfEachKind) {
  struct Case {
    int kind;
    const char* shader;  // of the asset's material; null for the legacy kind
    float fontSize;
  } cases[] = {
      {0, TextShaders::kDistanceField, 128},
      {1, game::TextGridBenchmark::kKind1Shader, 128},
      {2, game::TextGridBenchmark::kKind2Shader, 128},
      {3, TextShaders::kBitmap, 132},
      {4, nullptr, 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SampleWorld s;
    auto grid = GameObject::Create("Grid")->AddComponent<game::TextGridBenchmark>();
    grid->benchmarkKind = c.kind;
    grid->sampleCount = 3;
    grid->sourceFont = Resources::Load<Font>("Fonts/LiberationSans");
    s.world.Step();
    if (c.shader) {
      auto texts = FindObjectsOfType<TextMeshPro>(false);
      ASSERT_EQ(texts.size(), 3u);
      ASSERT_TRUE(texts[0]->font());
      // The first and last labels must share one font asset rather than each holding its own.
      EXPECT_EQ(texts[0]->font(), texts[2]->font());
      // Kind 3 alone renders a plain smoothed atlas for the bitmap shader; kinds 0 to 2 use a
      // distance field atlas and differ by shader.
      EXPECT_EQ(texts[0]->font()->atlasRenderMode, c.kind == 3 ? GlyphRenderMode::SMOOTH : GlyphRenderMode::SDFAA);
      EXPECT_EQ(texts[0]->font()->atlasWidth, 256);
      EXPECT_EQ(texts[0]->fontSharedMaterial()->shader()->name(), c.shader);
      EXPECT_EQ(texts[0]->fontSize(), c.fontSize);
      EXPECT_EQ(texts[0]->transform()->position(), Vector3(0, 1.2f, 0));
    } else {
      auto meshes = FindObjectsOfType<TextMesh>(false);
      ASSERT_EQ(meshes.size(), 3u);
      EXPECT_EQ(meshes[0]->fontSize(), 130);
      EXPECT_EQ(meshes[0]->anchor(), TextAnchor::MiddleCenter);
    }
  }
}

TEST(TextObjectBuilderDemo, SetsUpItsTextAndCountsFramesModuloAThousand) {
  SampleWorld s;
  auto demo = GameObject::Create("Builder")->AddComponent<game::TextObjectBuilderDemo>();
  s.world.Step();
  ASSERT_TRUE(demo->ownText);
  EXPECT_TRUE(dynamic_cast<TextMeshPro*>(demo->ownText.get()));
  ASSERT_TRUE(demo->ownText->font());
  EXPECT_EQ(demo->ownText->fontSharedMaterial()->name(), game::TextObjectBuilderDemo::kMaterialResource);
  // The rect was sized for the greeting: 12 cells of 12 units, one line of 14.4.
  EXPECT_EQ(demo->ownText->rectTransform()->sizeDelta(), Vector2(12 * 6.0f, 14.4f));
  EXPECT_EQ(demo->ownText->text(), "The count is: 0");
  // The text shows the count before it is raised: the first step shows 999, the second shows 1000
  // modulo 1000, which is 0.
  demo->framesShown = 999;
  s.world.Step(2);
  EXPECT_EQ(demo->ownText->text(), "The count is: 0");
  // The first step shows 647 and wraps the counter to -2147483648. The second shows -648, since
  // the remainder in C++ keeps the sign of the dividend, and leaves -2147483647.
  demo->framesShown = 2147483647;  // wraps as the runtime's counter does
  s.world.Step(2);
  EXPECT_EQ(demo->framesShown, -2147483647);
  EXPECT_EQ(demo->ownText->text(), "The count is: -648");
  demo->frozen = true;
  s.world.Step();
  EXPECT_EQ(demo->framesShown, -2147483647);
}

}  // namespace
}  // namespace textsamples
