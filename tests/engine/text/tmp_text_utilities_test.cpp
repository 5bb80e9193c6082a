/*
 * Lays out one overlay text with a single step, then asks TMP_TextUtilities what lies under given
 * screen points; the answers are indices into the text's info, or -1 where nothing is hit.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/tmp_text_utilities.h"
#include "engine/text/overlay_text_fixture.h"

using namespace engine;

namespace {

TEST(TMP_TextUtilities, FindsTheCharacterWordLineAndLinkUnderAPoint) {
  texttest::OverlayText t;
  t.world.Step();
  const TMP_TextInfo& info = t.text->textInfo();
  ASSERT_EQ(info.characterCount, 11);
  // Halfway up the first line, so the point at x 90 misses the characters by being past their end,
  // while the line itself is still found.
  const float line0 = (info.lineInfo[0].ascender + info.lineInfo[0].descender) / 2;
  struct Case {
    const char* name;
    Vector3 point;
    // character is the answer when invisible characters are skipped, anyCharacter when they count;
    // they differ at the space, index 2, with -1 against 2.
    int character, anyCharacter, word, line, link;
  } cases[] = {
      {"a letter", t.CentreOf(0), 0, 0, 0, 0, -1},
      {"a space", t.CentreOf(2), -1, 2, -1, 0, -1},
      {"inside the link", t.CentreOf(7), 7, 7, 2, 1, 0},
      {"a word running on past the link", t.CentreOf(8), 8, 8, 2, 1, -1},
      {"an inline sprite", t.CentreOf(10), 10, 10, -1, 1, -1},
      {"past the line's end", t.Screen(90, line0), -1, -1, -1, 0, -1},
      {"below every line", t.Screen(-90, -24), -1, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TMP_TextUtilities::FindIntersectingCharacter(*t.text, c.point, nullptr, true), c.character);
    EXPECT_EQ(TMP_TextUtilities::FindIntersectingCharacter(*t.text, c.point, nullptr, false), c.anyCharacter);
    EXPECT_EQ(TMP_TextUtilities::FindIntersectingWord(*t.text, c.point, nullptr), c.word);
    EXPECT_EQ(TMP_TextUtilities::FindIntersectingLine(*t.text, c.point, nullptr), c.line);
    EXPECT_EQ(TMP_TextUtilities::FindIntersectingLink(*t.text, c.point, nullptr), c.link);
  }
  EXPECT_TRUE(TMP_TextUtilities::IsIntersectingRectTransform(*t.text->rectTransform(), t.Screen(99, 24), nullptr));
  EXPECT_FALSE(TMP_TextUtilities::IsIntersectingRectTransform(*t.text->rectTransform(), t.Screen(101, 0), nullptr));
}

}  // namespace
