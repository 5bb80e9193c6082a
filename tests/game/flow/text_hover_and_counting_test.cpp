/*
 * Covers two text components: one that raises events for the character, word, line and link under
 * the mouse, and one that counts up on a label and swaps its material. The hover tests place the
 * mouse, step one frame and compare the events recorded in it, so each expectation depends on the
 * moves before it. The counting tests step many frames and compare label, count and material, for
 * the plain and the UI variant. The resource root is shared by the whole process, so each test
 * that changes it also puts it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/input/input_state.h"
#include "engine/io/text_reader.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/counting_text_benchmark.h"
#include "engine/text/overlay_text_fixture.h"
#include "game/flow/text_hover_events.h"

using namespace engine;
using namespace game;

namespace {

// Points the resource root at the game's data for one scope and resets it at the end, even when an
// ASSERT leaves the test early.
struct DataRoot {
  DataRoot() { Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data"); }
  ~DataRoot() { Resources::SetRoot("data"); }
};

// A hover text on an overlay canvas, every event written down as one line.
struct HoverScene {
  // The handlers capture this, so a copied scene would still have them writing into the original's
  // list.
  HoverScene() {
    hover = text->gameObject()->AddComponent<TextHoverEvents>();
    int* key = &keyHolder;
    hover->characterEvent += Delegate<char32_t, int>([this](char32_t c, int i) { Note("char", c, i); }, key);
    hover->spriteEvent += Delegate<char32_t, int>([this](char32_t c, int i) { Note("sprite", c, i); }, key);
    hover->wordEvent += Delegate<std::string, int, int>(
        [this](std::string w, int first, int n) { seen.push_back("word " + w + " " + std::to_string(first) + " " + std::to_string(n)); }, key);
    hover->lineEvent += Delegate<std::string, int, int>(
        [this](std::string l, int first, int n) { seen.push_back("line " + l + " " + std::to_string(first) + " " + std::to_string(n)); }, key);
    hover->linkEvent += Delegate<std::string, std::string, int>(
        [this](std::string id, std::string t, int i) { seen.push_back("link " + id + " " + t + " " + std::to_string(i)); }, key);
    MoveTo(Vector3(0, 0, 0));  // away, while the first layout is made
  }
  void Note(const char* kind, char32_t c, int i) {
    // One space goes after the kind and one after the character, which gives lines such as "char a
    // 0".
    std::string s = std::string(kind) + " ";
    AppendUtf8(s, c);
    seen.push_back(s + " " + std::to_string(i));
  }
  Vector3 CentreOf(int character) const { return overlay.CentreOf(character); }
  // Runs one frame with the mouse at p and returns the events of that frame alone. Only x and y
  // are used, and the memory of what was last hovered carries over between calls.
  std::vector<std::string> MoveTo(const Vector3& p) {
    seen.clear();
    InputState::SetMousePosition(Vector2(p.x, p.y));
    overlay.world.Step();
    return seen;
  }
  // Must stay declared before text, whose initialiser reads from it; members are initialised in
  // order of declaration.
  texttest::OverlayText overlay;
  Ref<TMP_Text> text = overlay.text;
  Ref<TextHoverEvents> hover;
  int keyHolder = 0;
  std::vector<std::string> seen;
};

using Lines = std::vector<std::string>;

TEST(TextHoverEvents, RaisesEachEventOnceperNewItemAndAgainAfterLeaving) {
  HoverScene s;
  EXPECT_EQ(s.hover->eventCamera, Ref<Camera>());  // an overlay canvas has none
  // The numbers after a word or line are its first character and its length. The first line has 6
  // characters because its newline counts.
  EXPECT_EQ(s.MoveTo(s.CentreOf(0)), (Lines{"char a 0", "word ab 0 2", "line ab cd\n 0 6"}));
  EXPECT_EQ(s.MoveTo(s.CentreOf(0)), Lines{});
  // Still the same word and line, so the character alone is new.
  EXPECT_EQ(s.MoveTo(s.CentreOf(1)), Lines{"char b 1"});
  EXPECT_EQ(s.MoveTo(s.CentreOf(2)), Lines{});  // a space: no visible character, no word
  // The word is not raised again, so passing over the space did not forget it.
  EXPECT_EQ(s.MoveTo(s.CentreOf(0)), Lines{"char a 0"});
  // Four events in one frame, in order.
  EXPECT_EQ(s.MoveTo(s.CentreOf(7)), (Lines{"char f 7", "word efg 6 3", "line efg \xef\xbf\xbc 6 5", "link id1 ef 0"}));
  // The sprite is one character, written as U+FFFC. The second line runs from e at 6 to the sprite
  // at 10, hence its length of 5 above. The sprite belongs to no word and raises an event of its
  // own in place of the character event.
  EXPECT_EQ(s.MoveTo(s.CentreOf(10)), Lines{"sprite \xef\xbf\xbc 10"});
  EXPECT_EQ(s.MoveTo(Vector3(5, 5, 0)), Lines{});  // off the rect: everything forgotten
  EXPECT_EQ(s.hover->lastCharacter, -1);
  EXPECT_EQ(s.hover->lastWord, -1);
  EXPECT_EQ(s.hover->lastLine, -1);
  EXPECT_EQ(s.hover->lastLink, -1);
  // The line was known before the mouse left, and is raised again because leaving reset it.
  EXPECT_EQ(s.MoveTo(s.CentreOf(10)), (Lines{"sprite \xef\xbf\xbc 10", "line efg \xef\xbf\xbc 6 5"}));
  // Word and link come back for the same reason, while the line was already raised one move ago.
  EXPECT_EQ(s.MoveTo(s.CentreOf(6)), (Lines{"char e 6", "word efg 6 3", "link id1 ef 0"}));
}

TEST(TextHoverEvents, TakesTheCanvasCameraOrTheMainCamera) {
  World world;
  Ref<GameObject> camObject = GameObject::Create("Main Camera");
  camObject->set_tag("MainCamera");
  auto mainCam = camObject->AddComponent<Camera>();
  auto other = GameObject::Create("UI Camera")->AddComponent<Camera>();

  Ref<GameObject> root = GameObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  auto canvas = root->AddComponent<Canvas>();
  canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
  canvas->set_worldCamera(other);
  Ref<GameObject> ui = GameObject::Create("UI Text");
  ui->AddComponent<TextMeshProUGUI>()->rectTransform()->SetParent(root->transform(), false);
  // Canvas and camera are checked with no step in between, so they are found while the component
  // is being added. The parent and the canvas camera must therefore be set before this line.
  auto onCanvas = ui->AddComponent<TextHoverEvents>();
  EXPECT_EQ(onCanvas->canvas, canvas);
  EXPECT_EQ(onCanvas->eventCamera, other);

  Ref<GameObject> solid = GameObject::Create("3D Text");
  solid->AddComponent<TextMeshPro>();
  // No canvas above this one, so it falls back to the camera tagged MainCamera.
  EXPECT_EQ(solid->AddComponent<TextHoverEvents>()->eventCamera, mainCam);

  // Without a text it does nothing, every frame.
  auto bare = GameObject::Create("Bare")->AddComponent<TextHoverEvents>();
  world.Step(2);
  EXPECT_EQ(bare->lastCharacter, -1);
}

// Kind 0: the text follows count mod 1000 and the material swaps at 999 and 1999.
TEST(CountingTextBenchmark, TextPackageLabelsCountAndSwapMaterials) {
  for (bool ui : {false, true}) {
    SCOPED_TRACE(ui);
    World world;
    DataRoot root;
    Log::Clear();
    Ref<GameObject> go = GameObject::Create("Bench");
    // The UI variant needs a canvas to hold its label.
    if (ui) {
      go->AddComponent<RectTransform>();
      go->AddComponent<Canvas>();
    }
    // Both arms of the conditional need one type, so the UI component is wrapped in a reference to
    // its base.
    Ref<CountingTextBenchmark> bench =
        ui ? Ref<CountingTextBenchmark>(go->AddComponent<CountingTextBenchmarkUi>().get()) : go->AddComponent<CountingTextBenchmark>();
    // The label and its materials are made by the end of the first frame, with the count still at
    // 0.
    world.Step();
    ASSERT_TRUE(bench->textLabel);
    EXPECT_EQ(bool(dynamic_cast<TextMeshProUGUI*>(bench->textLabel.get())), ui);
    EXPECT_EQ(bench->textLabel->fontSize(), 48);
    EXPECT_EQ(bench->textLabel->alignment(), TextAlignmentOptions::Center);
    ASSERT_TRUE(bench->defaultMaterial);
    ASSERT_TRUE(bench->alternateMaterial);
    EXPECT_NE(bench->defaultMaterial, bench->alternateMaterial);
    EXPECT_EQ(bench->defaultMaterial, bench->textLabel->font()->material());
    std::vector<int> swaps;
    Ref<Material> last = bench->textLabel->fontSharedMaterial();
    // 2100 frames take the count past 999 and 1999, so both swap directions are seen.
    for (int frame = 0; frame < 2100; ++frame) {
      const int c = bench->count;
      // At a count of 1005, for example, the label must show 5. ASSERT stops at the first wrong
      // frame instead of reporting each one after it.
      ASSERT_EQ(bench->textLabel->text(), TMP_Text::FormatText(CountingTextBenchmark::kFormat, std::vector<float>{float(c % 1000)}.data(), 1)) << c;
      // Read before the next step, so the recorded number is the count at which the new material
      // first shows.
      if (bench->textLabel->fontSharedMaterial() != last) swaps.push_back(c);
      last = bench->textLabel->fontSharedMaterial();
      world.Step();
    }
    EXPECT_EQ(swaps, (std::vector<int>{999, 1999}));
    // The first swap goes to the alternate material and the second returns to the default.
    EXPECT_EQ(last, bench->defaultMaterial);
    for (auto& r : Log::records()) EXPECT_EQ(r.type, LogType::Info) << r.text;
  }
}

TEST(CountingTextBenchmark, LegacyLabelsCountWithAPrefix) {
  for (bool ui : {false, true}) {
    SCOPED_TRACE(ui);
    World world;
    DataRoot root;
    Ref<GameObject> go = GameObject::Create("Bench");
    Ref<CountingTextBenchmark> bench =
        ui ? Ref<CountingTextBenchmark>(go->AddComponent<CountingTextBenchmarkUi>().get()) : go->AddComponent<CountingTextBenchmark>();
    // Set before the first step, since the kind decides which label is built there.
    bench->labelKind = 1;
    // The first step leaves the count at 0, so 1003 steps give 1002, shown as 2.
    world.Step(1003);
    const std::string want = std::string(CountingTextBenchmark::kPrefix) + "2";
    ASSERT_EQ(bench->count, 1002);
    if (ui) {
      auto* u = dynamic_cast<CountingTextBenchmarkUi*>(bench.get());
      ASSERT_TRUE(u->legacyText);
      EXPECT_EQ(u->legacyText->text(), want);
      EXPECT_EQ(u->legacyText->fontSize(), 48);
      EXPECT_TRUE(u->legacyFont);
    } else {
      ASSERT_TRUE(bench->legacyMesh);
      EXPECT_EQ(bench->legacyMesh->text(), want);
      EXPECT_EQ(bench->legacyMesh->anchor(), TextAnchor::MiddleCenter);
      // The mesh draws through a separate renderer, which must have been given the font's own
      // material.
      EXPECT_EQ(go->GetComponent<Renderer>()->sharedMaterial(), bench->legacyMesh->font()->material());
    }
  }
}

// A resource that is not there is reported once; the label never gets a null material.
TEST(CountingTextBenchmark, MissingResourcesAreReportedOnceAndNothingSwapsToNull) {
  World world;
  Ref<TMP_FontAsset> font;
  {
    DataRoot root;
    // Loaded while the root is still good, so that one component below has a font although its
    // other resource is absent.
    font = Resources::Load<TMP_FontAsset>(CountingTextBenchmark::kFontAssetResource);
  }
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data/no-such-folder");
  Log::Clear();
  auto given = GameObject::Create("Given")->AddComponent<CountingTextBenchmark>();
  given->fontAsset = font;
  auto bare = GameObject::Create("Bare")->AddComponent<CountingTextBenchmark>();
  auto legacy = GameObject::Create("Legacy")->AddComponent<CountingTextBenchmark>();
  legacy->labelKind = 1;
  // The count reaches 1499, past the swap at 999, where a missing alternate material would be put
  // on the label. The legacy label ends at 499.
  world.Step(1500);
  int warnings = 0;
  for (auto& r : Log::records()) warnings += r.type == LogType::Warning ? 1 : 0;
  EXPECT_EQ(warnings, 4);  // given: the material; bare: font and material; legacy: font
  // Still the font's own material after the swap point, because there was no alternate to change
  // to.
  EXPECT_EQ(given->textLabel->fontSharedMaterial(), font->material());
  EXPECT_FALSE(given->alternateMaterial);
  EXPECT_EQ(bare->textLabel->fontSharedMaterial(), bare->defaultMaterial);
  EXPECT_EQ(legacy->legacyMesh->text(), std::string(CountingTextBenchmark::kPrefix) + "499");
  Resources::SetRoot("data");
}

}  // namespace
