#pragma once
// The text package's layout model. Deterministic and font-free: every glyph has the same
// box, so tests and later features (labels, hit tests, reveal) can predict every corner.
//
// Characters. The source is UTF-8 (a malformed sequence reads as one U+FFFD). With rich
// text on, markup is removed first; what is left, one code point at a time, are the
// characters, numbered from 0 (characterCount of them). An inline sprite is one character
// (U+FFFC).
//
// Markup (tag names in any case; anything else between '<' and '>', an unclosed '<' or a
// tag over 128 bytes stays as literal text):
//   <link="id"> or <link=id> ... </link>   a link; a new <link> closes an open one, the end
//                                          of the text closes the last one
//   <sprite=N> or <sprite index=N>         inline sprite N (0 .. 1e6), drawn in mesh info 1
//   <color=#RGB|#RRGGBB|#RRGGBBAA|name> ... </color>   a colour, nested; names: black,
//                                          blue, green, orange, purple, red, white, yellow;
//                                          red, green and blue come from the tag, alpha is
//                                          the smaller of the tag's and the text's
//
// Metrics, with s = font size (points) x units per point (0.1 for a 3D text unless it is
// orthographic, 1 otherwise): every character's cell is 0.5 s wide (a sprite's 1.0 s); a
// line is 1.2 s high, its baseline 0.9 s below its top, so its bottom is 0.3 s below the
// baseline. Kerning and padding change nothing. A negative or non-finite size counts as 0.
//
// Visibility. White space (tab, line feed, carriage return, space, U+00A0, U+1680,
// U+2000..U+200B, U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF) advances but is not
// visible: it gets no quad and vertexIndex -1. Every other character, sprites included,
// is visible and gets one quad.
//
// Words are maximal runs of letters and digits: ASCII A-Z, a-z, 0-9 and every code point
// from U+00C0 up that is neither white space, general punctuation (U+2000..U+206F) nor a
// sprite.
//
// Lines. A line feed ends its line (it belongs to the line it ends; text that ends in one
// has an empty last line; empty text has no lines). With wrapping on and a finite
// rectangle width, a word, or any other visible character, that would pass the right
// edge moves to a new line unless it is the first thing on its line; white space never
// moves (it hangs past the edge), and a word wider than the line overflows unbroken.
// A line's length runs from its left edge to the right edge of its last character that
// is not white space.
//
// Placement, in the rectangle's local space (the RectTransform's rect, around its pivot)
// shrunk by the margin (left, top, right, bottom): horizontally per line by the
// alignment's low byte (1 left, 2 centre, 4 right; 8 justified and 16 flush as left, 32
// geometry centre as centre), vertically for the block of lines by its high byte (256
// top, 1024 bottom; 512 middle, and 2048 baseline, 4096 midline and 8192 capline as
// middle); an unknown alignment is top left. A non-finite rectangle side counts as 0.
// Corners: bottom left (origin, baseline - 0.3 s), top left (origin, baseline + 0.9 s),
// top right and bottom right likewise at xAdvance; z is 0.
//
// Mesh infos: 0 for the font's characters, 1 (counted only with sprites) for sprites;
// entries past materialCount stay empty, keeping their meshes for a later rebuild.
#include <string>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/text/text_info.h"

namespace engine {

struct TextLayoutSettings {
  float fontSize = 36.0f;
  float unitsPerPoint = 1.0f;
  Rect rect;
  Vector4 margin;  // left, top, right, bottom
  bool wordWrapping = true;
  bool richText = true;
  int alignment = 257;
  Color32 color{255, 255, 255, 255};
};

struct TextMetrics {
  static constexpr float kAdvance = 0.5f;
  static constexpr float kSpriteAdvance = 1.0f;
  static constexpr float kLineHeight = 1.2f;
  static constexpr float kAscender = 0.9f;
  static constexpr float kDescender = -0.3f;
};

// Fills `info` anew (its meshes and materials are kept, the vertex lists refilled).
void LayoutText(const std::string& text, const TextLayoutSettings& settings, TMP_TextInfo& info);
// The size the text needs: the longest line plus the side margins, the lines' height
// plus the top and bottom margins; wrapping (when on) against `width`.
Vector2 PreferredTextSize(const std::string& text, TextLayoutSettings settings, float width);

}  // namespace engine
