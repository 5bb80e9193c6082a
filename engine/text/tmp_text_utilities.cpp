/*
 * Answers which character, word, line or link of a text lies under a screen point. The searches
 * first carry the point into the text's local plane, then scan the arrays of its text info in
 * index order and return the first match, or -1. Words and links share one search that treats both
 * as runs of characters, while the rectangle test goes straight to the rect utility and reads no
 * text info.
 */
#include "engine/text/tmp_text_utilities.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

namespace {

// Drops z, as a screen point needs x and y alone. On false the callers return -1 without using the
// local point.
bool LocalPoint(TMP_Text& text, const Vector3& position, const Ref<Camera>& camera, Vector2& local) {
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(*text.rectTransform(),
                                                                  Vector2(position.x, position.y), camera, local);
}

// Edges count as inside, so a point on the border shared by two quads hits the one with the lower
// index.
bool Holds(const TMP_CharacterInfo& c, const Vector2& p) {
  return p.x >= c.bottomLeft.x && p.x <= c.topRight.x && p.y >= c.bottomLeft.y && p.y <= c.topLeft.y;
}

int CharacterAt(const TMP_TextInfo& info, const Vector2& p, bool visibleOnly) {
  // The smaller of count and array size bounds the scan, so entries beyond the current text are
  // not tested and the array is never overrun.
  const int n = std::min<int>(info.characterCount, static_cast<int>(info.characterInfo.size()));
  for (int i = 0; i < n; ++i) {
    const TMP_CharacterInfo& c = info.characterInfo[i];
    if (visibleOnly && !c.isVisible) continue;
    if (Holds(c, p)) return i;
  }
  return -1;
}

// Whether a visible character of [first, first + count) lies under the point.
bool RunHolds(const TMP_TextInfo& info, int first, int count, const Vector2& p) {
  // The run is clipped to the array at both ends; a run with no characters holds nothing.
  const int size = static_cast<int>(info.characterInfo.size());
  for (int k = std::max(0, first); k < first + count && k < size; ++k)
    if (info.characterInfo[k].isVisible && Holds(info.characterInfo[k], p)) return true;
  return false;
}

// The first of `count` runs (words, links) with a visible character under the point.
template <class Info, class Span>
int RunAt(TMP_Text& text, const Vector3& position, const Ref<Camera>& camera, const std::vector<Info>& runs,
          int count, Span span) {
  Vector2 p;
  if (!LocalPoint(text, position, camera, p)) return -1;
  const int n = std::min<int>(count, static_cast<int>(runs.size()));
  for (int i = 0; i < n; ++i) {
    // The span callback reduces a run to its first character and length: first 6, length 5 tests
    // characters 6 to 10.
    const auto [first, length] = span(runs[static_cast<size_t>(i)]);
    if (RunHolds(text.textInfo(), first, length, p)) return i;
  }
  return -1;
}

}  // namespace

bool TMP_TextUtilities::IsIntersectingRectTransform(RectTransform& rect, const Vector3& position,
                                                     const Ref<Camera>& camera) {
  return RectTransformUtility::RectangleContainsScreenPoint(rect, Vector2(position.x, position.y), camera);
}

int TMP_TextUtilities::FindIntersectingCharacter(TMP_Text& text, const Vector3& position, const Ref<Camera>& camera,
                                                 bool visibleOnly) {
  Vector2 p;
  if (!LocalPoint(text, position, camera, p)) return -1;
  return CharacterAt(text.textInfo(), p, visibleOnly);
}

int TMP_TextUtilities::FindIntersectingWord(TMP_Text& text, const Vector3& position, const Ref<Camera>& camera) {
  const TMP_TextInfo& info = text.textInfo();
  return RunAt(text, position, camera, info.wordInfo, info.wordCount,
               [](const TMP_WordInfo& w) { return std::pair(w.firstCharacterIndex, w.characterCount); });
}

int TMP_TextUtilities::FindIntersectingLine(TMP_Text& text, const Vector3& position, const Ref<Camera>& camera) {
  Vector2 p;
  if (!LocalPoint(text, position, camera, p)) return -1;
  const TMP_TextInfo& info = text.textInfo();
  // Only the height is compared, so a point far left or right of the line's characters still hits
  // it.
  const int n = std::min<int>(info.lineCount, static_cast<int>(info.lineInfo.size()));
  for (int l = 0; l < n; ++l)
    if (p.y <= info.lineInfo[l].ascender && p.y >= info.lineInfo[l].descender) return l;
  return -1;
}

int TMP_TextUtilities::FindIntersectingLink(TMP_Text& text, const Vector3& position, const Ref<Camera>& camera) {
  const TMP_TextInfo& info = text.textInfo();
  return RunAt(text, position, camera, info.linkInfo, info.linkCount,
               [](const TMP_LinkInfo& l) { return std::pair(l.linkTextfirstCharacterIndex, l.linkTextLength); });
}

}  // namespace engine
