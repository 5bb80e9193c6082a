#pragma once
// Hit tests of the text package: which character, word, line or link of a text lies under
// a screen point, as seen by a camera (null for an overlay canvas). The point is carried
// into the text's local plane; the tests use the last rebuild's text info and return -1
// when nothing is hit (or the point's ray misses the plane).
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera;
class RectTransform;
class TMP_Text;

class TMP_TextUtilities {
 public:
  static bool IsIntersectingRectTransform(RectTransform& rect, const Vector3& position, const Ref<Camera>& camera);
  // The character whose quad holds the point; with `visibleOnly` white space is never hit.
  static int FindIntersectingCharacter(TMP_Text& text, const Vector3& position, const Ref<Camera>& camera,
                                       bool visibleOnly);
  // The word with a character under the point.
  static int FindIntersectingWord(TMP_Text& text, const Vector3& position, const Ref<Camera>& camera);
  // The line whose band (its descender to its ascender) holds the point's height.
  static int FindIntersectingLine(TMP_Text& text, const Vector3& position, const Ref<Camera>& camera);
  // The link with a character under the point.
  static int FindIntersectingLink(TMP_Text& text, const Vector3& position, const Ref<Camera>& camera);
};

}  // namespace engine
