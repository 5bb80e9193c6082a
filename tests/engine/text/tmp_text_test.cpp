/*
 * Exercises the text components from outside: a test changes properties, steps a World or calls
 * ForceMeshUpdate, then reads back the text info, the mesh and what the changed-text event
 * reported. A setter that really changes something leaves the text pending; the rebuild lays it
 * out, clears that mark and raises TEXT_CHANGED_EVENT. Scene objects need a World, or a UiScene
 * that holds one, to exist first. The later tests cover number formatting, pointer hits, the
 * event's own listener list and the loading of fonts and materials.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/text/text_mesh.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_test_fixture.h"

using namespace engine;

namespace {

// The listener captures this, so an instance must stay where it was built; a copy would share the
// id and remove the listener when it died.
struct ChangedTexts {
  ChangedTexts() {
    id = TMPro_EventManager::TEXT_CHANGED_EVENT.Add([this](Object* o) {
      auto* t = dynamic_cast<TMP_Text*>(o);
      seen.push_back(t ? t->text() : "?");
    });
  }
  // The event is static and outlives the test, so a listener left behind would write into a dead
  // vector at the next rebuild.
  ~ChangedTexts() { TMPro_EventManager::TEXT_CHANGED_EVENT.Remove(id); }
  int id;
  std::vector<std::string> seen;
};

Ref<TextMeshProUGUI> MakeText(const std::string& name, const std::string& text) {
  Ref<GameObject> go = GameObject::Create(name);
  auto t = go->AddComponent<TextMeshProUGUI>();
  t->set_fontSize(10);
  t->set_text(text);
  return t;
}

// Records, at LateUpdate and at the end of the frame, whether its text was still waiting.
class RebuildProbe : public MonoBehaviour {
  ENGINE_OBJECT(RebuildProbe, MonoBehaviour)
 public:
  Ref<TMP_Text> text;
  std::vector<bool> pendingAtLateUpdate, pendingAtEnd;
  void LateUpdate() override {
    // Setting an equal text is no change, so the text flips on each call: "x" becomes "late", then
    // "later", and is pending again both times.
    text->set_text(text->text() == "late" ? "later" : "late");
    pendingAtLateUpdate.push_back(text->havePropertiesChanged());
  }
  void Start() override { StartCoroutine(AtEnd()); }
  IEnumerator AtEnd() {
    for (;;) {
      co_yield WaitForEndOfFrame();
      pendingAtEnd.push_back(text->havePropertiesChanged());
    }
  }
};
ENGINE_REGISTER(RebuildProbe)

TEST(TextComponent, ChangedTextsRebuildOnceEachAtTheStartOfTheRenderPhase) {
  World w;
  ChangedTexts changed;
  auto a = MakeText("A", "one");
  auto b = MakeText("B", "two");
  const TMP_TextInfo* info = &a->textInfo();
  EXPECT_TRUE(a->havePropertiesChanged());
  w.Step();
  EXPECT_EQ(changed.seen, (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(a->havePropertiesChanged());
  EXPECT_EQ(a->textInfo().characterCount, 3);

  changed.seen.clear();
  w.Step();  // nothing changed
  EXPECT_TRUE(changed.seen.empty());

  a->set_text("one");  // the same text is no change
  // Two real changes to one text before a step still make one rebuild and one event; for the other
  // text a new colour alone is enough.
  a->set_text("three");
  a->set_fontSize(12);
  b->set_color(Color(1, 0, 0, 1));
  w.Step();
  EXPECT_EQ(changed.seen, (std::vector<std::string>{"three", "two"}));
  EXPECT_EQ(&a->textInfo(), info);  // refreshed in place
  EXPECT_EQ(a->textInfo().characterCount, 5);
  EXPECT_EQ(a->rebuildCount(), 2);
}

TEST(TextComponent, ALateUpdateChangeIsRebuiltBeforeEndOfFrameRoutines) {
  World w;
  auto t = MakeText("T", "x");
  auto probe = t->gameObject()->AddComponent<RebuildProbe>();
  probe->text = t;
  w.Step(2);
  // In both frames the change is pending when LateUpdate makes it and gone when the end-of-frame
  // routine looks, so the rebuild runs between the two.
  EXPECT_EQ(probe->pendingAtLateUpdate, (std::vector<bool>{true, true}));
  EXPECT_EQ(probe->pendingAtEnd, (std::vector<bool>{false, false}));
  EXPECT_EQ(t->textInfo().characterCount, 5);
}

TEST(TextComponent, ForceMeshUpdateRebuildsAtOnceAndAnInactiveTextWaitsForItsEnable) {
  World w;
  ChangedTexts changed;
  auto t = MakeText("T", "ab");
  t->ForceMeshUpdate();
  EXPECT_EQ(changed.seen, (std::vector<std::string>{"ab"}));
  EXPECT_FALSE(t->havePropertiesChanged());
  ASSERT_TRUE(t->mesh());
  EXPECT_EQ(t->mesh()->vertices(), t->textInfo().meshInfo[0].vertices);
  // Four vertices and six indices per character quad: the second quad repeats 0, 1, 2, 2, 3, 0
  // with 4 added.
  EXPECT_EQ(t->mesh()->triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));

  changed.seen.clear();
  // While disabled, the text keeps its change pending through a step instead of losing it, and the
  // first step after enabling rebuilds it.
  t->set_enabled(false);
  t->set_text("cd");
  w.Step();
  EXPECT_TRUE(changed.seen.empty());
  EXPECT_TRUE(t->havePropertiesChanged());
  t->set_enabled(true);
  w.Step();
  EXPECT_EQ(changed.seen, (std::vector<std::string>{"cd"}));
}

TEST(TextComponent, MeshInfosCarryTheFontAndSpriteMaterials) {
  World w;
  auto font = TMP_FontAsset::CreateFontAsset(Ref<Font>(w.CreateAsset<Font>()), 90, 9, GlyphRenderMode::SDFAA, 256,
                                             256);
  // The letter and the sprite need different materials, so one string fills two mesh entries: the
  // font's at 0 and the sprite's at 1.
  auto t = MakeText("T", "a<sprite=0>");
  t->set_font(font);
  t->ForceMeshUpdate();
  const TMP_TextInfo& info = t->textInfo();
  ASSERT_EQ(info.materialCount, 2);
  EXPECT_EQ(info.meshInfo[0].material, font->material());
  ASSERT_TRUE(info.meshInfo[1].material);
  EXPECT_EQ(info.meshInfo[1].material->shader()->name(), TextShaders::kSprite);
  ASSERT_TRUE(info.meshInfo[1].mesh);
  EXPECT_EQ(info.meshInfo[1].mesh->vertexCount(), 4);
  // Without the sprite the second mesh is emptied, not dropped.
  Ref<Mesh> spriteMesh = info.meshInfo[1].mesh;
  t->set_text("a");
  t->ForceMeshUpdate();
  EXPECT_EQ(info.materialCount, 1);
  EXPECT_EQ(spriteMesh->vertexCount(), 0);
}

TEST(TextComponent, VariantsTakeARectOfTheirOwnAndThe3DTextItsContainer) {
  World w;
  auto go = GameObject::Create("3D");
  auto t = go->AddComponent<TextMeshPro>();
  ASSERT_NE(AsRect(go->transform().get()), nullptr);
  EXPECT_EQ(t->rectTransform()->sizeDelta(), Vector2(20, 5));
  ASSERT_TRUE(go->GetComponent<TextContainer>());
  go->GetComponent<TextContainer>()->set_anchorPosition(TextContainerAnchors::BottomRight);
  EXPECT_EQ(t->rectTransform()->pivot(), Vector2(1, 0));
  // Points are a tenth of a unit unless the text is orthographic.
  t->set_fontSize(100);
  t->set_text("ab");
  // At size 100 the two characters measure 2 x 50 by 120 points, and a tenth of that is 10 by 12.
  // The call measures the new text without a step.
  EXPECT_EQ(t->GetPreferredValues(), Vector2(10, 12));
  t->set_isOrthographic(true);
  EXPECT_EQ(t->GetPreferredValues(), Vector2(100, 120));
  EXPECT_EQ(MakeText("UI", "x")->rectTransform()->sizeDelta(), Vector2(200, 50));
}

TEST(TextComponent, AutoSizeFitsTheRectToTheTextAtTheRebuild) {
  World w;
  auto t = MakeText("T", "abcd\nab");
  t->set_autoSizeTextContainer(true);
  t->set_alignment(TextAlignmentOptions::Center);
  w.Step();
  // The longest line is 4 x 5 = 20 wide, and two lines are 2 x 12 = 24 high.
  EXPECT_EQ(t->rectTransform()->sizeDelta(), Vector2(20, 24));
  // The block fills the rect exactly: the first line's top is the rect's top.
  EXPECT_FLOAT_EQ(t->textInfo().characterInfo[0].topLeft.y, 12);
  EXPECT_FLOAT_EQ(t->textInfo().characterInfo[0].topLeft.x, -10);
}

TEST(TextComponent, SetTextFormatsItsArguments) {
  // The number after the colon sets the decimals, none meaning a whole number, so 4.6 gives "5".
  // 9.95f lies just below 9.95 and therefore rounds to 9.9. A negative that rounds to zero loses
  // its sign, and placeholders that cannot be read stay in the text as written.
  struct Case {
    const char* format;
    float a, b;
    const char* want;
  } cases[] = {
      {"{0}", 4.6f, 0, "5"},
      {"{0:2} FPS {1:2} ms", 300.0f / 5.02f, 1000.0f / (300.0f / 5.02f), "59.76 FPS 16.73 ms"},
      {"{1:1}/{0:0}", 2.5f, 0.25f, "0.2/2"},  // ties to even, on the float's own value
      {"{0:2}", -0.001f, 0, "0.00"},
      {"{0}", NAN, 0, "NaN"},
      {"{0:3}", -INFINITY, 0, "-Infinity"},
      {"{2} {0:x} {0:12} { {0", 1, 0, "{2} {0:x} {0:12} { {0"},
      {"<color=red>{0:1}", 9.95f, 0, "<color=red>9.9"},
  };
  World w;
  auto t = MakeText("T", "");
  for (const Case& c : cases) {
    t->SetText(c.format, c.a, c.b);
    EXPECT_EQ(t->text(), c.want) << c.format;
  }
  t->SetText("{0} and {1}", 7);
  EXPECT_EQ(t->text(), "7 and {1}");
}

TEST(TextComponent, TheInterfaceTextIsHitByTheEventSystemInsideItsRect) {
  uitest::UiScene ui;
  Ref<RectTransform> rt = uitest::MakeRect("Label", ui.root(), Vector2(0, 0), Vector2(200, 50));
  auto text = rt->gameObject()->AddComponent<TextMeshProUGUI>();
  EXPECT_EQ(text->rectTransform(), rt.get());  // an existing rect is kept as it is
  EXPECT_EQ(rt->sizeDelta(), Vector2(200, 50));
  ui.world.Step();
  auto hits = [&](float x, float y) {
    PointerEventData data;
    data.set_position(uitest::UiScene::Screen(x, y));
    std::vector<RaycastResult> results;
    ui.events->RaycastAll(data, results);
    return !results.empty() && results[0].gameObject == rt->gameObject();
  };
  // A 200 x 50 rect about the centre reaches 100 sideways and 25 up and down, so x 90 is inside
  // and x 110 outside.
  EXPECT_TRUE(hits(90, 20));
  EXPECT_FALSE(hits(110, 0));
  text->set_raycastTarget(false);
  EXPECT_FALSE(hits(0, 0));
}

TEST(TextChangedEvent, ListenersMayRemoveThemselvesOrAddOthersWhileCalled) {
  FastAction<int> action;
  std::vector<std::string> calls;
  int selfId = 0;
  selfId = action.Add([&](int v) {
    calls.push_back("self " + std::to_string(v));
    // The callback goes on using its captures after removing itself, so the list must keep the
    // running callable alive until it returns.
    action.Remove(selfId);
    for (int i = 0; i < 64; ++i) action.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });
  });
  const int other = action.Add([&](int v) { calls.push_back("other " + std::to_string(v)); });
  action.Call(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "other 1"}));  // the new ones wait for the next call
  EXPECT_EQ(action.count(), 65u);
  action.Remove(other);
  calls.clear();
  action.Call(2);
  EXPECT_EQ(calls.size(), 64u);
  EXPECT_EQ(calls.front(), "added 2");
}

TEST(FontAssets, FactoryRecordsItsArgumentsAndFontsAndMaterialsLoadByName) {
  World w;
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  Ref<Font> font = Resources::Load<Font>("Fonts/LiberationSans");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->material()->shader()->name(), TextShaders::kLegacyText);
  auto smooth = TMP_FontAsset::CreateFontAsset(font, 90, 9, GlyphRenderMode::SMOOTH, 256, 128,
                                               AtlasPopulationMode::Dynamic, true);
  EXPECT_EQ(smooth->sourceFontFile, font);
  EXPECT_EQ(smooth->atlasHeight, 128);
  EXPECT_TRUE(smooth->isMultiAtlasTexturesEnabled);
  EXPECT_EQ(smooth->material()->shader()->name(), TextShaders::kBitmap);

  Ref<TMP_FontAsset> asset = Resources::Load<TMP_FontAsset>("Fonts/LiberationSans SDF");
  ASSERT_TRUE(asset);
  // One path serves two types: asked for a Material, it gives the font asset's own. Adding " -
  // Outline" names a preset instead, a separate object that repeated loads share.
  EXPECT_EQ(Resources::Load<Material>("Fonts/LiberationSans SDF"), asset->material());
  Ref<Material> preset = Resources::Load<Material>("Fonts/LiberationSans SDF - Outline");
  ASSERT_TRUE(preset);
  EXPECT_NE(preset, asset->material());
  EXPECT_EQ(preset->name(), "Fonts/LiberationSans SDF - Outline");
  EXPECT_EQ(Resources::Load<Material>("Fonts/LiberationSans SDF - Outline"), preset);
  EXPECT_FALSE(Resources::Load<Material>("Fonts/Missing - Outline"));
  for (const char* s : {TextShaders::kDistanceField, TextShaders::kMobileDistanceField,
                        TextShaders::kDistanceFieldOverlay, TextShaders::kBitmap, TextShaders::kSprite})
    EXPECT_TRUE(Shader::Find(s)) << s;

  // Emptied so the count below sees just the record made by the null font, which is refused with a
  // null result rather than an exception.
  Log::Clear();
  EXPECT_FALSE(TMP_FontAsset::CreateFontAsset(nullptr, 90, 9, GlyphRenderMode::SDFAA, 256, 256));
  EXPECT_EQ(Log::records().size(), 1u);
  Resources::SetRoot("data");
}

TEST(FontAssets, TheLegacyTextMeshBringsItsRenderer) {
  World w;
  auto go = GameObject::Create("Legacy");
  auto mesh = go->AddComponent<TextMesh>();
  EXPECT_TRUE(go->GetComponent<MeshRenderer>());
  // The setter accepts the plain number; 7 is row 2, column 1 of a grid three wide, 2 x 3 + 1.
  mesh->set_anchor(7);
  EXPECT_EQ(mesh->anchor(), TextAnchor::LowerCenter);
}

}  // namespace
