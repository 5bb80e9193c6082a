/*
 * Drives the text pointer components with a faked mouse and shift key and checks what they do to
 * mesh data, pop-ups and the log. Most tests aim at a character by turning its laid-out corners
 * into a screen point, while the closing scene test uses literal pixel positions. Input is written
 * to the shared InputState before a world step and results are read after it. Undo is judged
 * against a copy of the mesh taken before the selector was added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/flow/text_hover_events.h"
#include "game/samples/text/text_selection.h"
#include "text_samples_fixture.h"

using namespace engine;
using namespace game;

namespace {

// Gathers the text of each record logged during its lifetime. The listener holds this object's
// address, so the object must not be copied or moved, and the destructor unregisters it before
// lines is destroyed.
struct LogLines {
  LogLines() {
    id = Log::AddListener([this](const LogRecord& r) { lines.push_back(r.text); });
  }
  ~LogLines() { Log::RemoveListener(id); }
  int id;
  std::vector<std::string> lines;
};

TEST(TextEventLogger, WritesOneLinePerEventUntilDisabledAndIgnoresAMissingSource) {
  World world;
  Ref<TextHoverEvents> source = GameObject::Create("Source")->AddComponent<TextHoverEvents>();
  Ref<GameObject> go = GameObject::Create("Logger");
  // The object is inactive while the logger is added, so pickSource is in place before activation;
  // the lone logger further down covers activation without one.
  go->SetActive(false);
  Ref<TextEventLogger> logger = go->AddComponent<TextEventLogger>();
  logger->pickSource = source;
  go->SetActive(true);
  LogLines log;
  source->wordEvent.Invoke("cat", 4, 3);
  source->characterEvent.Invoke(U'x', 2);
  source->spriteEvent.Invoke(U'\uFFFC', 5);
  source->lineEvent.Invoke("a cat", 0, 5);
  source->linkEvent.Invoke("id_01", "cat", 1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Word [cat] with first character index 4 and length 3 was selected.",
                           "Character [x] at index 2 was selected.",
                           "Sprite [\xef\xbf\xbc] at index 5 was selected.",
                           "Line [a cat] with first character index 0 and length 5 was selected.",
                           "Link Index: 1 with ID [id_01] and text \"cat\" was selected.",
                       }));
  go->SetActive(false);
  log.lines.clear();
  source->wordEvent.Invoke("cat", 4, 3);
  EXPECT_TRUE(log.lines.empty());

  // Created active with no pickSource, then switched off and on, so waking, disabling and enabling
  // each meet the null source; none may write a line.
  Ref<TextEventLogger> lone = GameObject::Create("Lone")->AddComponent<TextEventLogger>();
  lone->gameObject()->SetActive(false);
  lone->gameObject()->SetActive(true);
  EXPECT_TRUE(log.lines.empty());
}

// An interface text on an overlay canvas (screen is world), a pop-up template and a link
// selector added inactive so its template is set before it wakes.
struct LinkScene {
  // Tags take no character index, so the visible string is "abcd ef gh ij": c is 2, e is 5, g is 8
  // and i is 11. Words and links are numbered separately, abcd being word 0 and id_01 link 0.
  static constexpr const char* kText =
      "abcd <link=\"id_01\">ef</link> <link=\"id_02\">gh</link> <link=\"other\">ij</link>";

  // `selectorAfterRebuild`: added after the text's last rebuild, so with no snapshot (and
  // no pop-up, whose template would have to be set before it wakes).
  explicit LinkScene(bool selectorAfterRebuild = false) {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    text = GameObject::Create("Text")->AddComponent<TextMeshProUGUI>();
    text->rectTransform()->SetParent(canvas->transform(), false);
    text->rectTransform()->set_sizeDelta(Vector2(400, 50));
    text->set_fontSize(10);
    text->set_text(kText);
    Ref<GameObject> tpl = GameObject::Create("Popup");
    tpl->AddComponent<RectTransform>();
    Ref<TextMeshProUGUI> label = GameObject::Create("Label")->AddComponent<TextMeshProUGUI>();
    label->rectTransform()->SetParent(tpl->transform(), false);
    tpl->SetActive(false);
    text->ForceMeshUpdate();
    original = text->textInfo().meshInfo[0];
    if (selectorAfterRebuild) {
      selector = text->gameObject()->AddComponent<TextLinkSelector>();
    } else {
      text->gameObject()->SetActive(false);
      selector = text->gameObject()->AddComponent<TextLinkSelector>();
      selector->popupTemplate = tpl->GetComponent<RectTransform>();
      text->gameObject()->SetActive(true);
      text->ForceMeshUpdate();  // the rebuild the selector snapshots
    }
    // Tells the selector directly that the pointer is over the text, so the frames that follow
    // need only place the mouse.
    PointerEventData enter;
    selector->OnPointerEnter(enter);
  }
  Vector3 CentreOf(int c) const {
    const TMP_CharacterInfo& ch = text->textInfo().characterInfo[static_cast<size_t>(c)];
    return text->transform()->TransformPoint(
        Vector3((ch.bottomLeft.x + ch.topRight.x) / 2, (ch.bottomLeft.y + ch.topLeft.y) / 2, 0));
  }
  void Frame(const Vector3& mouse, bool shift = false) {
    InputState::SetMousePosition(Vector2(mouse.x, mouse.y));
    InputState::SetKey(KeyCode::LeftShift, shift);
    world.Step();
  }
  const TMP_MeshInfo& mesh() const { return text->textInfo().meshInfo[0]; }
  int quadOf(int c) const { return text->textInfo().characterInfo[static_cast<size_t>(c)].vertexIndex; }
  // The quad drawn last lies on top, which is where a zoomed character is swapped to; with 40
  // vertices it starts at 36.
  int lastQuad() const { return mesh().vertexCount() - 4; }

  // Declared first so that it is constructed before and destroyed after the references below.
  World world;
  Ref<GameObject> canvas;
  Ref<TextMeshProUGUI> text;
  Ref<TextLinkSelector> selector;
  TMP_MeshInfo original;
};

// The zoomed quad: the original scaled 1.5 about its centre.
void ExpectZoomedAtEnd(const LinkScene& s, int c) {
  const size_t v = static_cast<size_t>(s.quadOf(c)), last = static_cast<size_t>(s.lastQuad());
  const auto& o = s.original.vertices;
  // Vertices v and v + 2 are opposite corners, so their midpoint is the centre. With x corners 10
  // and 20 the centre is 15, and scaling by 1.5 gives 7.5 and 22.5.
  const Vector3 centre((o[v].x + o[v + 2].x) / 2, (o[v].y + o[v + 2].y) / 2, 0);
  for (size_t k = 0; k < 4; ++k) {
    const Vector3 want = (o[v + k] - centre) * 1.5f + centre;
    EXPECT_NEAR(s.mesh().vertices[last + k].x, want.x, 1e-4) << "character " << c;
    EXPECT_NEAR(s.mesh().vertices[last + k].y, want.y, 1e-4) << "character " << c;
    EXPECT_EQ(s.mesh().colors32[last + k], Color32(255, 255, 192, 255));
    EXPECT_EQ(s.mesh().uvs0[last + k], s.original.uvs0[v + k]);
  }
  // The last character's quad sits where the zoomed one was.
  EXPECT_EQ(s.mesh().vertices[v], o[last]);
}

TEST(TextLinkSelector, ShiftZoomsACharacterOnTopAndEachUndoRestoresItExactly) {
  for (bool late : {false, true}) {
    SCOPED_TRACE(late ? "enabled after the last rebuild" : "enabled before it");
    LinkScene s(late);
    // A selector added before the rebuild holds a snapshot; one added after it has none yet must
    // still undo exactly, which the rest of the loop checks in both cases.
    EXPECT_EQ(s.selector->vertexSnapshot == nullptr, late);
    s.Frame(s.CentreOf(2), true);
    EXPECT_EQ(s.selector->zoomedChar, 2);
    ExpectZoomedAtEnd(s, 2);
    // Moving from c to d with shift held must undo the first swap before making the second: the
    // last quad is shared, so character 2 has to be back in its own slot.
    s.Frame(s.CentreOf(3), true);
    EXPECT_EQ(s.selector->zoomedChar, 3);
    EXPECT_EQ(s.mesh().vertices[static_cast<size_t>(s.quadOf(2))], s.original.vertices[static_cast<size_t>(s.quadOf(2))]);
    ExpectZoomedAtEnd(s, 3);
    s.Frame(s.CentreOf(3), false);  // shift released: the zoom stays
    EXPECT_EQ(s.selector->zoomedChar, 3);
    s.Frame(s.CentreOf(1), false);
    EXPECT_EQ(s.selector->zoomedChar, -1);
    EXPECT_EQ(s.mesh().vertices, s.original.vertices);
    EXPECT_EQ(s.mesh().uvs0, s.original.uvs0);

    s.Frame(s.CentreOf(2), true);
    PointerEventData exit;
    s.selector->OnPointerExit(exit);
    // Shift is still down over the same character, but the exit is in force, so the old zoom must
    // be gone and no new one may start.
    s.Frame(s.CentreOf(2), true);
    EXPECT_EQ(s.selector->zoomedChar, -1);
    EXPECT_EQ(s.mesh().vertices, s.original.vertices);
  }
}

TEST(TextLinkSelector, DimmingAWordAndMovingOffRestoresItsExactColours) {
  LinkScene s;
  const Color32 white = s.original.colors32[0];
  // The second cycle exposes an undo that only comes close: 255 times 0.75 is 191.25, so a rounded
  // byte scaled back up need not return to 255, and the error would feed the next dimming.
  for (int cycle = 0; cycle < 2; ++cycle) {
    s.Frame(s.CentreOf(1));
    EXPECT_EQ(s.selector->dimmedWord, 0);
    EXPECT_EQ(s.mesh().colors32[static_cast<size_t>(s.quadOf(1))], white.Tint(0.75f));
    s.Frame(s.CentreOf(5));  // the next word
    EXPECT_EQ(s.mesh().colors32[static_cast<size_t>(s.quadOf(1))], white) << "cycle " << cycle;
  }
}

TEST(TextLinkSelector, ALinkShowsItsPopupTextAtThePointAndAnUnknownOneHidesIt) {
  LinkScene s;
  ASSERT_TRUE(s.selector->popup);
  EXPECT_FALSE(s.selector->popup->gameObject()->activeSelf());
  const Vector3 first = s.CentreOf(5);
  s.Frame(first);
  EXPECT_TRUE(s.selector->popup->gameObject()->activeSelf());
  EXPECT_EQ(s.selector->popupText->text(), TextLinkSelector::kFirstPopupText);
  EXPECT_NEAR(s.selector->popup->position().x, first.x, 1e-3);
  EXPECT_NEAR(s.selector->popup->position().y, first.y, 1e-3);
  s.Frame(s.CentreOf(8));
  EXPECT_TRUE(s.selector->popup->gameObject()->activeSelf());
  EXPECT_EQ(s.selector->popupText->text(), TextLinkSelector::kSecondPopupText);
  s.Frame(s.CentreOf(11));
  // The third link is still recorded by index although its id has no pop-up text, so the panel
  // shown for the previous link must be hidden.
  EXPECT_EQ(s.selector->popupLink, 2);
  EXPECT_FALSE(s.selector->popup->gameObject()->activeSelf());
}

TEST(TextLinkSelector, WithoutACanvasAmongItsParentsWakingFails) {
  World world;
  Ref<GameObject> go = GameObject::Create("Loose");
  go->AddComponent<TextMeshProUGUI>();
  // The object is active and has no parent, so the component wakes while being added and the error
  // is logged without any world step.
  Ref<TextLinkSelector> selector = go->AddComponent<TextLinkSelector>();
  EXPECT_TRUE(Log::Contains(LogType::Error, "no Canvas among the parents"));
  EXPECT_FALSE(selector->popup);
}

// A 3D text in front of the main camera with a sprite inside its first word.
TEST(TextHoverSelector, RecoloursAWordInEachCharactersOwnMeshInfoOnlyWhenTheWordChanges) {
  textsamples::SampleWorld w;
  Ref<GameObject> go = GameObject::Create("Hover");
  go->transform()->set_position(Vector3(0, 0, 10));
  Ref<TextMeshPro> text = go->AddComponent<TextMeshPro>();
  text->set_fontSize(10);
  text->set_text("ab<sprite=0>c de");
  Ref<TextHoverSelector> hover = go->AddComponent<TextHoverSelector>();
  const TMP_TextInfo& info = text->textInfo();
  ASSERT_GE(info.meshInfo.size(), 2u);
  ASSERT_GT(info.wordCount, 1);
  auto screenOf = [&](int c) {
    const TMP_CharacterInfo& ch = info.characterInfo[static_cast<size_t>(c)];
    const Vector3 local((ch.bottomLeft.x + ch.topRight.x) / 2, (ch.bottomLeft.y + ch.topLeft.y) / 2, 0);
    const Vector2 p = RectTransformUtility::WorldToScreenPoint(Camera::main(), text->transform()->TransformPoint(local));
    return p;
  };
  // A vertex index counts only within its own mesh info, so the material index has to be looked up
  // first; reading mesh info 0 for the sprite would return a letter's colour.
  auto colourOf = [&](int c) {
    const TMP_CharacterInfo& ch = info.characterInfo[static_cast<size_t>(c)];
    return info.meshInfo[static_cast<size_t>(ch.materialReferenceIndex)].colors32[static_cast<size_t>(ch.vertexIndex)];
  };
  // Layout never puts a sprite in a word; a word info that spans one (the sprite and
  // the 'c') shows where its colours go.
  TMP_TextInfo& edit = text->textInfo();
  ASSERT_TRUE(edit.characterInfo[2].isSprite);
  // Characters are a 0, b 1, sprite 2 and c 3, so first 2 and count 2 make word 0 span both mesh
  // infos.
  edit.wordInfo[0].firstCharacterIndex = 2;
  edit.wordInfo[0].characterCount = 2;
  const Color32 firstGlyph = colourOf(0);  // where the sprite's vertex index points in mesh info 0
  ScriptedRandom random;
  // Six values allow two colours, but one tint draws three: 10, 20, 30 for red, green and blue. A
  // repeat tint on the second frame would take 40, 50, 60 and raise the call count to 6.
  for (int v : {10, 20, 30, 40, 50, 60}) random.Queue(v);
  InputState::SetKey(KeyCode::LeftShift, false);
  InputState::SetMousePosition(screenOf(3));
  for (int frame = 0; frame < 2; ++frame) w.world.Step();  // the same word twice: one colour
  EXPECT_EQ(hover->tintedWord, 0);
  EXPECT_EQ(random.calls().size(), 3u);
  for (int c : {2, 3}) {
    EXPECT_EQ(colourOf(c), Color32(10, 20, 30, 255)) << "character " << c;
    const auto& mi = info.meshInfo[static_cast<size_t>(info.characterInfo[static_cast<size_t>(c)].materialReferenceIndex)];
    EXPECT_EQ(mi.mesh->colors32(), mi.colors32) << "the touched mesh info is pushed";
  }
  EXPECT_EQ(colourOf(0), firstGlyph);
}

}  // namespace

namespace {

// The demo scene from the data folder, driven like its input script.
TEST(TextSelectionScene, SelectsZoomsShowsPopupsLogsAndAnimatesWithoutErrors) {
  World w;
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  Log::Clear();
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("TextSelectionDemo", &error)) << error;
  // Input stays set between calls, so each call replaces both mouse and shift and then holds them
  // for six frames.
  auto frames = [&](float x, float y, bool shift) {
    InputState::SetMousePosition(Vector2(x, y));
    InputState::SetKey(KeyCode::LeftShift, shift);
    w.Step(6);
  };
  Ref<TextLinkSelector> link = GameObject::Find("Link Text")->GetComponent<TextLinkSelector>();
  Ref<TextHoverSelector> hover = GameObject::Find("Hover 3D")->GetComponent<TextHoverSelector>();
  frames(565, 758, false);
  EXPECT_EQ(link->dimmedWord, 0);
  frames(585, 758, true);
  EXPECT_EQ(link->zoomedChar, 2);
  frames(665, 758, false);
  EXPECT_EQ(link->zoomedChar, -1);
  ASSERT_TRUE(link->popup);
  EXPECT_TRUE(link->popup->gameObject()->activeSelf());
  EXPECT_EQ(link->popupText->text(), TextLinkSelector::kFirstPopupText);
  frames(565, 558, false);
  EXPECT_TRUE(Log::Contains(LogType::Info, "Word [Point] with first character index 0 and length 5 was selected."));
  frames(983, 540, false);
  EXPECT_EQ(hover->tintedWord, 0);
  w.Step(60);
  for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
  Resources::SetRoot("data");
}

}  // namespace
