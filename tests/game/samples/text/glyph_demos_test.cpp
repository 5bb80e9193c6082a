/*
 * Checks the demos that move or recolour the vertices of a laid-out text. The usual path is to
 * build a text with AddText, copy its mesh infos, queue the random values, add the demo, step the
 * world and compare with the copy. The queue must follow the order of the draws, or a value
 * reaches the wrong letter. The line demos write to arrays of their own, while the zoom demo
 * rewrites the text's mesh info.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/mesh.h"
#include "engine/text/tmp_text.h"
#include "game/samples/text/glyph_demos.h"
#include "text_samples_fixture.h"

using namespace game;

namespace textsamples {
namespace {

// Forces the mesh to be built at once, so callers can read textInfo before any frame has run.
Ref<TextMeshProUGUI> AddText(const std::string& text) {
  Ref<GameObject> go = GameObject::Create("Glyphs");
  auto t = go->AddComponent<TextMeshProUGUI>();
  t->set_fontSize(10);
  t->set_text(text);
  t->ForceMeshUpdate();
  return t;
}

// Two lines over two materials: four visible characters, then two and a sprite.
constexpr const char* kTwoLines = "ab cd\nef <sprite=0>";

// Runs a line demo with no turn and unit scale, so that only its translation is left and each
// vertex should move by shift on x, y and z.
template <class Demo>
void ExpectLineDemoMovesEveryVisibleVertexBy(float shift) {
  SampleWorld s;
  auto t = AddText(kTwoLines);
  const std::vector<TMP_MeshInfo> before = t->textInfo().meshInfo;
  ASSERT_EQ(before.size(), 2u);
  ScriptedRandom random;
  // Nine draws: 1 + 4 for the first line and 1 + 3 for the second, where the sprite counts as a
  // visible character. The check for an empty queue below would catch a missing draw.
  for (double v : {0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 1.0, 1.0, 1.0}) random.Queue(v);  // a, then s per character
  auto demo = t->gameObject()->AddComponent<Demo>();
  s.world.Step();
  EXPECT_EQ(random.queued(), 0u);
  const auto& copies = demo->copyArrays();
  ASSERT_EQ(copies.size(), 2u);
  for (size_t j = 0; j < 2; ++j) {
    ASSERT_EQ(copies[j].size(), before[j].vertices.size());
    for (size_t k = 0; k < copies[j].size(); ++k) {
      const Vector3 want = before[j].vertices[k] + Vector3(shift, shift, shift);
      EXPECT_NEAR(copies[j][k].x, want.x, 1e-4) << j << ":" << k;
      EXPECT_NEAR(copies[j][k].y, want.y, 1e-4) << j << ":" << k;
      EXPECT_NEAR(copies[j][k].z, want.z, 1e-4) << j << ":" << k;
    }
    EXPECT_EQ(t->textInfo().meshInfo[j].mesh->vertices(), copies[j]) << "pushed from the copies";
    EXPECT_EQ(t->textInfo().meshInfo[j].vertices, before[j].vertices) << "the source stays untouched";
  }
}

TEST(GlyphLineDemos, WithNoTurnAndUnitScaleTheyMoveEveryVisibleVertexByTheirTranslations) {
  {
    SCOPED_TRACE("shake group");
    ExpectLineDemoMovesEveryVisibleVertexBy<GlyphShakeGroupDemo>(1);
  }
  {
    SCOPED_TRACE("jitter");
    ExpectLineDemoMovesEveryVisibleVertexBy<GlyphJitterDemo>(2);
  }
}

TEST(GlyphLineDemos, AfterTheTextGrowsTheCopiesAreRebuiltToItsNewLength) {
  SampleWorld s;
  auto t = AddText("ab");
  auto demo = t->gameObject()->AddComponent<GlyphJitterDemo>();
  s.world.Step();
  t->set_text("ab cd");
  t->ForceMeshUpdate();
  // The forced rebuild announces the change at once, so the mark is set before the next frame; the
  // demo clears it on a later pass, hence the eight frames.
  EXPECT_TRUE(demo->textChanged);
  for (int i = 0; i < 8; ++i) s.world.Step();
  EXPECT_FALSE(demo->textChanged);
  EXPECT_EQ(demo->copyArrays()[0].size(), t->textInfo().meshInfo[0].vertices.size());
}

TEST(GlyphVertexDemos, OnlyTheLineDemosAreMarkedByAnotherTextsChange) {
  SampleWorld s;
  auto t = AddText("ab");
  auto shake = t->gameObject()->AddComponent<GlyphShakeDemo>();
  auto zoom = t->gameObject()->AddComponent<GlyphZoomDemo>();
  auto group = t->gameObject()->AddComponent<GlyphShakeGroupDemo>();
  auto jitter = t->gameObject()->AddComponent<GlyphJitterDemo>();
  s.world.Step();
  // Cleared first, since the demos may have been marked while starting and only the other text's
  // change should count.
  for (GlyphVertexDemo* d : {static_cast<GlyphVertexDemo*>(shake.get()), static_cast<GlyphVertexDemo*>(zoom.get()),
                             static_cast<GlyphVertexDemo*>(group.get()), static_cast<GlyphVertexDemo*>(jitter.get())})
    d->textChanged = false;
  auto other = AddText("other");
  EXPECT_FALSE(shake->textChanged);
  EXPECT_FALSE(zoom->textChanged);
  EXPECT_TRUE(group->textChanged);
  EXPECT_TRUE(jitter->textChanged);
}

TEST(GlyphShakeDemo, WithZeroScalesEveryCharacterStaysInPlace) {
  SampleWorld s;
  auto t = AddText(kTwoLines);
  const std::vector<TMP_MeshInfo> before = t->textInfo().meshInfo;
  auto demo = t->gameObject()->AddComponent<GlyphShakeDemo>();
  demo->rotationScale = 0;
  demo->offsetScale = 0;
  for (int i = 0; i < 20; ++i) s.world.Step();
  for (size_t j = 0; j < before.size(); ++j)
    for (size_t k = 0; k < before[j].vertices.size(); ++k) {
      EXPECT_NEAR(t->textInfo().meshInfo[j].vertices[k].x, before[j].vertices[k].x, 1e-4);
      EXPECT_NEAR(t->textInfo().meshInfo[j].vertices[k].y, before[j].vertices[k].y, 1e-4);
    }
}

TEST(GlyphZoomDemo, DrawsQuadsInAscendingScaleWithTheirUvsAndColours) {
  SampleWorld s;
  // A colour per letter shows whether colours travel with their quads when these are reordered.
  auto t = AddText("<color=#FF0000>a</color><color=#00FF00>b</color><color=#0000FF>c</color>");
  const TMP_MeshInfo before = t->textInfo().meshInfo[0];
  ScriptedRandom random;
  // Scales for a, b and c in text order; sorted they give b, c, a, the order listed in drawn, so
  // the largest quad comes last in the mesh.
  for (double v : {1.4, 1.1, 1.3}) random.Queue(v);
  t->gameObject()->AddComponent<GlyphZoomDemo>();
  s.world.Step();
  const TMP_MeshInfo& now = t->textInfo().meshInfo[0];
  const struct {
    size_t character;
    float scale;
  } drawn[] = {{1, 1.1f}, {2, 1.3f}, {0, 1.4f}};
  for (size_t q = 0; q < 3; ++q) {
    // Four vertices to a character, so slot 0 holds b, taken from vertices 4 to 7. The centre is
    // the midpoint of the opposite corners 0 and 2, and scaling leaves it in place.
    const size_t from = drawn[q].character * 4;
    const Vector3 centre((before.vertices[from].x + before.vertices[from + 2].x) / 2,
                         (before.vertices[from].y + before.vertices[from + 2].y) / 2, 0);
    for (size_t k = 0; k < 4; ++k) {
      const Vector3 want = (before.vertices[from + k] - centre) * drawn[q].scale + centre;
      EXPECT_NEAR(now.vertices[q * 4 + k].x, want.x, 1e-4) << "quad " << q;
      EXPECT_NEAR(now.vertices[q * 4 + k].y, want.y, 1e-4) << "quad " << q;
      EXPECT_EQ(now.uvs0[q * 4 + k], before.uvs0[from + k]) << "quad " << q;
      EXPECT_EQ(now.colors32[q * 4 + k], before.colors32[from + k]) << "quad " << q;
    }
  }
  EXPECT_EQ(now.mesh->vertices(), now.vertices);
  EXPECT_EQ(now.mesh->colors32(), now.colors32);
}

TEST(GlyphZoomDemo, EachMeshInfoSortsOnlyItsOwnQuads) {
  SampleWorld s;
  auto t = AddText("a<sprite=0>b<sprite=0>");
  const std::vector<TMP_MeshInfo> before = t->textInfo().meshInfo;
  ASSERT_EQ(before.size(), 2u);
  ScriptedRandom random;
  for (double v : {1.4, 1.3, 1.1, 1.2}) random.Queue(v);  // a, sprite, b, sprite
  t->gameObject()->AddComponent<GlyphZoomDemo>();
  s.world.Step();
  const auto& now = t->textInfo().meshInfo;
  // Font quads: b (1.1) then a (1.4); sprite quads: the second (1.2) then the first (1.3).
  EXPECT_EQ(now[0].uvs0[0], before[0].uvs0[4]);
  EXPECT_EQ(now[0].uvs0[4], before[0].uvs0[0]);
  // Both quads show the same sprite, so their uvs cannot tell them apart. The second sprite stands
  // farther right, and the larger x in the first slot shows that it was put first.
  EXPECT_GT(now[1].vertices[0].x, now[1].vertices[4].x);
}

// After twelve frames over six letters the cycler may stand at a letter the two-letter text lacks;
// it has to come back within range instead of stopping.
TEST(GlyphColourCycler, KeepsCyclingWithinATextThatShrank) {
  SampleWorld s(0.05);
  auto t = AddText("abcdef");
  t->gameObject()->AddComponent<GlyphColourCycler>();
  for (int i = 0; i < 12; ++i) s.world.Step();
  t->set_text("ab");
  const Color32 white = t->textInfo().meshInfo[0].colors32[0];
  bool recoloured = false;
  for (int i = 0; i < 12 && !recoloured; ++i) {
    s.world.Step();
    for (const Color32& c : t->textInfo().meshInfo[0].colors32) recoloured |= c != white;
  }
  EXPECT_TRUE(recoloured);
}

TEST(GlyphVertexDemos, AnEmptyTextIsWaitedOnAndNeverChanged) {
  SampleWorld s;
  auto t = AddText("");
  t->gameObject()->AddComponent<GlyphShakeDemo>();
  t->gameObject()->AddComponent<GlyphZoomDemo>();
  t->gameObject()->AddComponent<GlyphJitterDemo>();
  t->gameObject()->AddComponent<GlyphColourCycler>();
  // Made after the demos, so it records the draws of the thirty frames below; none at all means
  // that no demo began to work on a character.
  ScriptedRandom random;
  for (int i = 0; i < 30; ++i) s.world.Step();
  EXPECT_TRUE(random.calls().empty());
}

}  // namespace
}  // namespace textsamples
