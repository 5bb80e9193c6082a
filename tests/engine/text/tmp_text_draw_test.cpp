#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/render/mesh.h"
#include "engine/text/tmp_text.h"

using namespace engine;

namespace {

// Size 10 at one unit per point in a 200 x 50 rect, top left: cells 5 wide from x -100.
Ref<TextMeshProUGUI> MakeText(const std::string& text) {
  Ref<GameObject> go = GameObject::Create("Text");
  auto t = go->AddComponent<TextMeshProUGUI>();
  t->set_fontSize(10);
  t->set_text(text);
  return t;
}

int EventsDuring(World& w, int frames) {
  int n = 0;
  const int id = TMPro_EventManager::TEXT_CHANGED_EVENT.Add([&n](Object*) { ++n; });
  w.Step(frames);
  TMPro_EventManager::TEXT_CHANGED_EVENT.Remove(id);
  return n;
}

TEST(TextDrawing, CharactersPastTheLimitAreCountedButNotDrawnAndLeaveTheBounds) {
  struct Case {
    const char* text;
    int limit;
    int drawnTriangleIndices;
    float minX, maxX;  // of the bounds; both 0 when nothing is drawn
  } cases[] = {
      {"abcd", 99999, 24, -100, -80},
      {"abcd", 2, 12, -100, -90},
      {"abcd", 0, 0, 0, 0},
      {"ab cd", 3, 12, -100, -90},  // the space counts against the limit but has no quad
      {"ab cd", 4, 18, -100, -80},
      {"abcd", -5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " limit " + std::to_string(c.limit));
    World w;
    auto t = MakeText(c.text);
    t->set_maxVisibleCharacters(c.limit);
    w.Step();
    const int length = static_cast<int>(std::string(c.text).size());
    EXPECT_EQ(t->textInfo().characterCount, length);
    EXPECT_EQ(t->textInfo().meshInfo[0].vertexCount(), 16);  // every visible character keeps its quad
    EXPECT_EQ(static_cast<int>(t->mesh()->triangles().size()), c.drawnTriangleIndices);
    const Bounds b = t->bounds();
    EXPECT_FLOAT_EQ(b.center().x - b.extents().x, c.minX);
    EXPECT_FLOAT_EQ(b.center().x + b.extents().x, c.maxX);
    if (c.drawnTriangleIndices > 0) {
      EXPECT_FLOAT_EQ(b.center().y, 19.0f);  // the line's cells run from 13 to 25
      EXPECT_FLOAT_EQ(b.extents().y, 6.0f);
    }
  }
}

TEST(TextDrawing, UpdateVertexDataPushesTheEditedArraysWithoutRebuildOrEvent) {
  World w;
  auto t = MakeText("ab");
  w.Step();
  const int rebuilds = t->rebuildCount();
  TMP_MeshInfo& m = t->textInfo().meshInfo[0];
  m.vertices[0] = Vector3(1, 2, 3);
  m.colors32[0] = Color32(9, 8, 7, 6);

  t->UpdateVertexData(TMP_VertexDataUpdateFlags::Colors32);  // colours only
  EXPECT_EQ(t->mesh()->colors32()[0], Color32(9, 8, 7, 6));
  EXPECT_NE(t->mesh()->vertices()[0], Vector3(1, 2, 3));
  t->UpdateVertexData();
  EXPECT_EQ(t->mesh()->vertices()[0], Vector3(1, 2, 3));
  EXPECT_EQ(t->vertexPushCount(), 2);
  EXPECT_EQ(t->lastVertexPushFlags(), TMP_VertexDataUpdateFlags::All);
  EXPECT_EQ(t->mesh()->triangles().size(), 12u);

  EXPECT_EQ(EventsDuring(w, 1), 0);
  EXPECT_EQ(t->rebuildCount(), rebuilds);
  EXPECT_EQ(t->mesh()->vertices()[0], Vector3(1, 2, 3));  // the render phase left it alone

  // A change lays the text out again: the edit is gone from the same text info.
  const TMP_TextInfo* info = &t->textInfo();
  t->set_text("abc");
  EXPECT_EQ(EventsDuring(w, 1), 1);
  EXPECT_EQ(&t->textInfo(), info);
  EXPECT_EQ(t->mesh()->vertices()[0], Vector3(-100, 13, 0));
}

// Records what its routine, resumed after Update, sees of a change Update made.
class ChangeWatcher : public MonoBehaviour {
  ENGINE_OBJECT(ChangeWatcher, MonoBehaviour)
 public:
  Ref<TMP_Text> text;
  bool changeNow = false;
  std::vector<bool> seen;
  void Start() override { StartCoroutine(Watch()); }
  void Update() override {
    if (changeNow) text->set_text(text->text() + "x");
    changeNow = false;
  }
  IEnumerator Watch() {
    for (;;) {
      co_yield nullptr;
      seen.push_back(text->havePropertiesChanged());
    }
  }
};
ENGINE_REGISTER(ChangeWatcher)

TEST(TextDrawing, ARoutineSeesThisFramesChangeBeforeTheRenderPhaseClearsIt) {
  World w;
  auto t = MakeText("a");
  auto watcher = t->gameObject()->AddComponent<ChangeWatcher>();
  watcher->text = t;
  w.Step(2);
  watcher->changeNow = true;
  w.Step(2);
  ASSERT_EQ(watcher->seen.size(), 3u);
  EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(t->havePropertiesChanged());
  EXPECT_EQ(t->text(), "ax");
}

}  // namespace
