/*
 * Checks the text layout as a plain function from a string and settings to a TMP_TextInfo, with no
 * World or game object involved. Box supplies the common settings, each test changes the fields it
 * cares about, and LayoutText fills the info whose characters, words, lines, links and mesh arrays
 * are then compared. Expected positions are worked out by hand from the fixed cell sizes, so a
 * change to those metrics shifts nearly every number here. PreferredTextSize is measured with the
 * same settings but returns just a size.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/text_layout.h"

using namespace engine;

namespace {

// A 200 x 50 rect around its centre (x -100 .. 100, y -25 .. 25), size 10 at one unit per
// point: cells 5 wide (sprites 10), lines 12 high, baselines 9 below their tops.
TextLayoutSettings Box() {
  TextLayoutSettings s;
  s.fontSize = 10;
  s.rect = Rect(-100, -25, 200, 50);
  return s;
}

// Expected values for one character of a case. The vertexIndex counts within the mesh of its own
// material, and is -1 for a character that has no quad.
struct Probe {
  int index;
  uint32_t character;
  bool visible, sprite;
  int material, vertexIndex, line;
  Vector3 bottomLeft, topRight;
};

struct LayoutCase {
  const char* name;
  std::string text;
  int alignment;
  float width;  // of the rect, centred on 0
  int characters, lines, words, links, sprites, spaces;
  int fontVertices, spriteVertices;
  Probe probe;
};

TEST(TextLayout, CountsCornersAndMeshInfosFollowTheDocumentedModel) {
  // In the first case the line feed counts as a character and as a space, giving 12 characters and
  // 2 spaces, and the 10 visible ones make 40 vertices. Its 'y' follows 7 visible characters, so
  // its quad starts at 28, and the second line spans y 25 - 12 = 13 down to 1. In the wrapped case
  // a width of 30 holds 6 cells, so the 7-cell text breaks before "bbb". A sprite separates words
  // and has its own mesh, so its vertices start at 0 again.
  const LayoutCase cases[] = {
      {"two lines", "Hi there\nyou", 257, 200, 12, 2, 3, 0, 0, 2, 40, 0,
       {9, 'y', true, false, 0, 28, 1, {-100, 1, 0}, {-95, 13, 0}}},
      {"link", "Go <link=\"door\">open it</link>!", 257, 200, 11, 1, 3, 1, 0, 2, 36, 0,
       {3, 'o', true, false, 0, 8, 0, {-85, 13, 0}, {-80, 25, 0}}},
      {"sprite", "A<sprite=2>B", 257, 200, 3, 1, 2, 0, 1, 0, 8, 4,
       {1, 0xFFFC, true, true, 1, 0, 0, {-95, 13, 0}, {-85, 25, 0}}},
      {"centred", "ab", 514, 200, 2, 1, 1, 0, 0, 0, 8, 0, {0, 'a', true, false, 0, 0, 0, {-5, -6, 0}, {0, 6, 0}}},
      {"bottom right", "ab", 1028, 200, 2, 1, 1, 0, 0, 0, 8, 0, {1, 'b', true, false, 0, 4, 0, {95, -25, 0}, {100, -13, 0}}},
      {"wrapped at the word", "aaa bbb", 257, 30, 7, 2, 2, 0, 0, 1, 24, 0,
       {4, 'b', true, false, 0, 12, 1, {-15, 1, 0}, {-10, 13, 0}}},
      {"a word wider than the line overflows", "abcdefgh", 257, 20, 8, 1, 1, 0, 0, 0, 32, 0,
       {7, 'h', true, false, 0, 28, 0, {-10 + 35, 13, 0}, {-10 + 40, 25, 0}}},
      {"space is not visible", "a b", 257, 200, 3, 1, 2, 0, 0, 1, 8, 0,
       {1, ' ', false, false, 0, -1, 0, {-95, 13, 0}, {-90, 25, 0}}},
      {"unknown tag stays literal", "<b>x", 257, 200, 4, 1, 2, 0, 0, 0, 16, 0,
       {0, '<', true, false, 0, 0, 0, {-100, 13, 0}, {-95, 25, 0}}},
      {"final line feed opens an empty line", "a\n", 257, 200, 2, 2, 1, 0, 0, 1, 4, 0,
       {1, '\n', false, false, 0, -1, 0, {-95, 13, 0}, {-90, 25, 0}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayoutSettings s = Box();
    s.alignment = c.alignment;
    // Centred on 0, so the left edge is minus half the width: a width of 30 starts its lines at x
    // -15.
    s.rect = Rect(-c.width / 2, -25, c.width, 50);
    TMP_TextInfo info;
    LayoutText(c.text, s, info);
    EXPECT_EQ(info.characterCount, c.characters);
    EXPECT_EQ(info.lineCount, c.lines);
    EXPECT_EQ(info.wordCount, c.words);
    EXPECT_EQ(info.linkCount, c.links);
    EXPECT_EQ(info.spriteCount, c.sprites);
    EXPECT_EQ(info.spaceCount, c.spaces);
    EXPECT_EQ(info.materialCount, c.spriteVertices ? 2 : 1);
    // There may be more mesh entries than materials in use, so this is a lower bound. It stops the
    // test before the indexing below could run past the end.
    ASSERT_GE(info.meshInfo.size(), static_cast<size_t>(info.materialCount));
    EXPECT_EQ(info.meshInfo[0].vertexCount(), c.fontVertices);
    // Without sprites there need not be a second mesh entry to look at.
    if (c.spriteVertices) {
      EXPECT_EQ(info.meshInfo[1].vertexCount(), c.spriteVertices);
    }
    for (auto& m : info.meshInfo) {
      EXPECT_EQ(m.uvs0.size(), m.vertices.size());
      EXPECT_EQ(m.uvs2.size(), m.vertices.size());
      EXPECT_EQ(m.colors32.size(), m.vertices.size());
      // Each quad has 4 vertices and two triangles, so 40 vertices need 60 indices.
      EXPECT_EQ(m.triangles.size(), m.vertices.size() / 4 * 6);
    }
    const Probe& p = c.probe;
    ASSERT_LT(p.index, info.characterCount);
    const TMP_CharacterInfo& ch = info.characterInfo[p.index];
    EXPECT_EQ(ch.character, p.character);
    EXPECT_EQ(ch.isVisible, p.visible);
    EXPECT_EQ(ch.isSprite, p.sprite);
    EXPECT_EQ(ch.materialReferenceIndex, p.material);
    EXPECT_EQ(ch.vertexIndex, p.vertexIndex);
    EXPECT_EQ(ch.lineNumber, p.line);
    EXPECT_FLOAT_EQ(ch.baseLine, ch.topLeft.y - 9);
    EXPECT_EQ(ch.bottomLeft, p.bottomLeft);
    EXPECT_EQ(ch.topRight, p.topRight);
    EXPECT_EQ(ch.topLeft, Vector3(p.bottomLeft.x, p.topRight.y, 0));
    EXPECT_EQ(ch.bottomRight, Vector3(p.topRight.x, p.bottomLeft.y, 0));
    // An invisible character's vertexIndex of -1 must not be used to index the vertex array.
    if (ch.isVisible) {
      // Bottom left, top left, top right, bottom right.
      const TMP_MeshInfo& m = info.meshInfo[ch.materialReferenceIndex];
      EXPECT_EQ(m.vertices[ch.vertexIndex + 0], ch.bottomLeft);
      EXPECT_EQ(m.vertices[ch.vertexIndex + 1], ch.topLeft);
      EXPECT_EQ(m.vertices[ch.vertexIndex + 2], ch.topRight);
      EXPECT_EQ(m.vertices[ch.vertexIndex + 3], ch.bottomRight);
    }
  }
}

TEST(TextLayout, WordsLinesAndLinksKnowTheirCharacters) {
  TMP_TextInfo info;
  // Tags take no character index: "Go " fills 0 to 2, "open " 3 to 7, the sprite is 8, "it" 9 and
  // 10, the line feed 11 and "now" 12 to 14. The link thus runs from 3 to 10, which is 8
  // characters, and its id needs no quotes.
  LayoutText("Go <link=door>open <sprite=0>it</link>\nnow", Box(), info);
  ASSERT_EQ(info.linkCount, 1);
  EXPECT_EQ(info.linkInfo[0].GetLinkID(), "door");
  // The sprite reads as U+FFFC, one character but three bytes in UTF-8.
  EXPECT_EQ(info.linkInfo[0].GetLinkText(), "open \xEF\xBF\xBCit");
  EXPECT_EQ(info.linkInfo[0].linkTextfirstCharacterIndex, 3);
  EXPECT_EQ(info.linkInfo[0].linkTextLength, 8);
  ASSERT_EQ(info.wordCount, 4);
  EXPECT_EQ(info.GetWord(0), "Go");
  EXPECT_EQ(info.GetWord(1), "open");
  EXPECT_EQ(info.GetWord(2), "it");
  EXPECT_EQ(info.GetWord(3), "now");
  ASSERT_EQ(info.lineCount, 2);
  EXPECT_EQ(info.lineInfo[0].firstCharacterIndex, 0);
  EXPECT_EQ(info.lineInfo[0].lastCharacterIndex, 11);  // the line feed ends the first line
  EXPECT_EQ(info.lineInfo[1].firstCharacterIndex, 12);
  EXPECT_EQ(info.lineInfo[1].lastCharacterIndex, 14);
  EXPECT_EQ(info.lineInfo[0].lastVisibleCharacterIndex, 10);
  // The line feed is character 11 of this line but adds no width.
  EXPECT_FLOAT_EQ(info.lineInfo[0].length, 5 * 10 + 10);  // ten cells and the sprite
  // The character's index is where it (or its tag) begins in the source.
  EXPECT_EQ(info.characterInfo[3].index, 14);
  EXPECT_EQ(info.characterInfo[8].index, 19);
}

TEST(TextLayout, ColourTagsNestAndTakeTheSmallerAlpha) {
  TextLayoutSettings s = Box();
  s.color = Color32(10, 20, 30, 200);
  TMP_TextInfo info;
  // Tag alpha is capped by the alpha of the settings, not by the enclosing tag: 0x80 is 128 and
  // stays below 200, while the opaque yellow inside it comes down to 200. Closing a tag returns to
  // the colour around it.
  LayoutText("a<color=#FF000080>b<color=yellow>c</color>d</color>e<color=#zz>", s, info);
  ASSERT_EQ(info.characterCount, 5 + 11);  // the malformed colour stays as text
  EXPECT_EQ(info.characterInfo[0].color, Color32(10, 20, 30, 200));
  EXPECT_EQ(info.characterInfo[1].color, Color32(255, 0, 0, 128));
  EXPECT_EQ(info.characterInfo[2].color, Color32(255, 255, 0, 200));
  EXPECT_EQ(info.characterInfo[3].color, Color32(255, 0, 0, 128));
  EXPECT_EQ(info.characterInfo[4].color, Color32(10, 20, 30, 200));
  // Vertices 0 to 3 belong to 'a', so 4 is the first corner of 'b'.
  EXPECT_EQ(info.meshInfo[0].colors32[4], Color32(255, 0, 0, 128));

  s.richText = false;
  LayoutText("<color=red>x</color>", s, info);
  // With rich text off the tags are laid out as text, 11 + 1 + 8 characters. The reused info holds
  // this result alone, not the earlier 16 characters as well.
  EXPECT_EQ(info.characterCount, 20);
}

TEST(TextLayout, ThreeDimensionalUnitsAndPreferredSize) {
  TextLayoutSettings s = Box();
  s.unitsPerPoint = 0.1f;
  s.fontSize = 100;  // cells of 5 units, lines of 12
  s.margin = Vector4(1, 2, 3, 4);
  // Infinite width means no wrapping, so the longer line decides: 3 cells are 15 wide. Margins x
  // and z add to the width, y and w to the height.
  const Vector2 size = PreferredTextSize("abc\nab", s, INFINITY);
  EXPECT_FLOAT_EQ(size.x, 15 + 1 + 3);
  EXPECT_FLOAT_EQ(size.y, 24 + 2 + 4);
  // Wrapping against a width: "abc" and "abc" on two lines.
  EXPECT_FLOAT_EQ(PreferredTextSize("abc abc", s, 24).y, 24 + 6);
  // Empty text has no line height, so the margins alone remain.
  EXPECT_EQ(PreferredTextSize("", s, INFINITY), Vector2(4, 6));
}

TEST(TextLayout, BadSizesRectanglesAndBytesAreHarmless) {
  TextLayoutSettings s = Box();
  TMP_TextInfo info;
  s.fontSize = NAN;
  s.rect = Rect(0, 0, INFINITY, NAN);
  // The 'z' is not a hex digit, so it ends the last escape and stands as its own character. The
  // three malformed bytes each become one replacement character, which makes 5.
  LayoutText("a\xFF\xC0\x80z", s, info);
  ASSERT_EQ(info.characterCount, 5);
  EXPECT_EQ(info.characterInfo[1].character, 0xFFFDu);
  EXPECT_EQ(info.characterInfo[2].character, 0xFFFDu);  // an overlong form, byte by byte
  EXPECT_EQ(info.meshInfo[0].vertexCount(), 20);
  // NaN never compares equal, so this also shows that the bad size and rectangle do not reach the
  // corners, which collapse to the origin while the 5 quads are still made.
  for (auto& c : info.characterInfo) EXPECT_EQ(c.topRight, Vector3(0, 0, 0));
}

}  // namespace
