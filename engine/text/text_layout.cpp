/*
 * Turns marked-up text into placed characters and the quads that draw them. Lay runs the shared
 * first half: the parser strips known tags into a flat glyph list with link ranges, then the line
 * breaker assigns pen positions and line spans. PreferredTextSize only measures that result, while
 * LayoutText aligns it in a rectangle and fills the character, line, word, link and mesh data.
 * Glyph indices tie the stages together: character k of the output is glyph k of the parse, and
 * links and lines are ranges over the same indices. The mesh methods between them edit the vertex
 * data afterwards, in blocks of four vertices per quad.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/core/exceptions.h"
#include "engine/io/text_reader.h"

namespace engine {

namespace {

// Text may contain this code point literally, so sprites are told apart by spriteIndex, not by the
// code point alone.
constexpr uint32_t kSpriteCodePoint = 0xFFFC;
// The length includes both angle brackets. It keeps a stray '<' from being paired with a '>' far
// away in the text.
constexpr size_t kMaxTagBytes = 128;
constexpr int kMaxSpriteIndex = 1000000;

struct Glyph {
  uint32_t cp;
  int index;
  int spriteIndex;  // -1 for a font character
  Color32 color;
};

// The range counts glyphs, not source bytes, and starts at the first glyph added after the opening
// tag.
struct ParsedLink {
  std::string id;
  int first = 0;
  int count = 0;
};

// One code point from UTF-8 at `i`; a malformed sequence reads as one U+FFFD.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const Utf8Step step = DecodeUtf8(s, i);
  // Advancing by at least one byte guarantees that the parser's loop ends even when the decoder
  // reports a zero length.
  i += std::max<size_t>(step.length, 1);
  return step.valid ? static_cast<uint32_t>(step.codePoint) : 0xFFFD;
}

// Characters listed here get no quad but still take a full advance, including zero-width ones such
// as U+200B.
bool IsWhiteSpace(uint32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// Beyond ASCII, nearly everything from U+00C0 up counts as a word character, so a run of
// ideographs without spaces is one word and is not broken inside.
bool IsWordChar(uint32_t c) {
  if (c < 0x80) return std::isalnum(static_cast<int>(c)) != 0;
  return c >= 0xC0 && !IsWhiteSpace(c) && !(c >= 0x2000 && c <= 0x206F) && c != kSpriteCodePoint;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// The value after '=': quotes removed when they enclose it.
std::string_view Unquote(std::string_view v) {
  // The size test keeps a lone quote character from being treated as both the opening and the
  // closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Accepts plain digits only, with no sign or spaces, and leaves `out` alone on failure. Seven
// digits give at most 9999999, so the sum cannot overflow an int before the upper limit is
// checked.
bool ParseIndex(std::string_view v, int& out) {
  if (v.empty() || v.size() > 7) return false;
  int n = 0;
  for (char ch : v) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + (ch - '0');
  }
  if (n > kMaxSpriteIndex) return false;
  out = n;
  return true;
}

int Hex(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// Takes "#RGB", "#RRGGBB", "#RRGGBBAA" or a listed name in any letter case. `out` is written only
// on success.
bool ParseColour(std::string_view v, Color32& out) {
  v = Unquote(v);
  if (!v.empty() && v[0] == '#') {
    std::string_view h = v.substr(1);
    int n[8];
    if (h.size() != 3 && h.size() != 6 && h.size() != 8) return false;
    for (size_t k = 0; k < h.size(); ++k)
      if ((n[k] = Hex(h[k])) < 0) return false;
    if (h.size() == 3) {
      // Multiplying by 17 repeats the digit, as in CSS: "#F80" gives 255, 136, 0, the same as
      // "#FF8800".
      out = Color32(static_cast<uint8_t>(n[0] * 17), static_cast<uint8_t>(n[1] * 17), static_cast<uint8_t>(n[2] * 17), 255);
    } else {
      auto byte = [&](int k) { return static_cast<uint8_t>(n[k] * 16 + n[k + 1]); };
      out = Color32(byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 255);
    }
    return true;
  }
  static const std::pair<const char*, Color32> kNames[] = {
      {"black", {0, 0, 0, 255}},      {"blue", {0, 0, 255, 255}},       {"green", {0, 255, 0, 255}},
      {"orange", {255, 128, 0, 255}}, {"purple", {160, 32, 240, 255}},  {"red", {255, 0, 0, 255}},
      {"white", {255, 255, 255, 255}}, {"yellow", {255, 255, 0, 255}},
  };
  const std::string name = Lower(v);
  for (auto& [n, c] : kNames)
    if (name == n) {
      out = c;
      return true;
    }
  return false;
}

// Holds references to the settings and output lists and a view of the text, so these must outlive
// it. The bottom of the colour stack is the component's own colour and is never popped, which lets
// Add read the top without a check.
class Parser {
 public:
  Parser(std::string_view text, const TextLayoutSettings& s, std::vector<Glyph>& glyphs, std::vector<ParsedLink>& links)
      : text_(text), s_(s), glyphs_(glyphs), links_(links) {
    colours_.push_back(s.color);
  }

  void Run() {
    size_t i = 0;
    while (i < text_.size()) {
      // A '<' that starts no known tag falls through and is added as an ordinary character, so
      // unknown markup shows up in the text.
      if (s_.richText && text_[i] == '<' && Tag(i)) continue;
      const int at = static_cast<int>(i);
      uint32_t cp = NextCodePoint(text_, i);
      Add(cp, at, -1);
    }
    // A link left open runs to the end of the text.
    CloseLink();
  }

 private:
  void Add(uint32_t cp, int at, int sprite) { glyphs_.push_back({cp, at, sprite, colours_.back()}); }

  void CloseLink() {
    if (!linkOpen_) return;
    links_.back().count = static_cast<int>(glyphs_.size()) - links_.back().first;
    linkOpen_ = false;
  }

  // Consumes a tag at `i` when it is one the model knows.
  bool Tag(size_t& i) {
    const size_t end = text_.find('>', i + 1);
    if (end == std::string_view::npos || end - i + 1 > kMaxTagBytes) return false;
    const std::string_view body = text_.substr(i + 1, end - i - 1);
    const size_t eq = body.find('=');
    // Everything before the first '=' is the name, inner spaces included, so "<sprite index=3>"
    // arrives as "sprite index".
    const std::string name = Lower(body.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
    const int at = static_cast<int>(i);
    bool known = true;
    if (name == "link" && eq != std::string_view::npos) {
      // Links do not nest: a new one ends the one before it. This must come before the push,
      // because CloseLink writes to the last link in the list.
      CloseLink();
      links_.push_back({std::string(Unquote(value)), static_cast<int>(glyphs_.size()), 0});
      linkOpen_ = true;
    } else if (name == "/link") {
      CloseLink();
    } else if ((name == "sprite" || name == "sprite index") && eq != std::string_view::npos) {
      int n = 0;
      known = ParseIndex(Unquote(value), n);
      if (known) Add(kSpriteCodePoint, at, n);
    } else if (name == "color" && eq != std::string_view::npos) {
      Color32 c;
      known = ParseColour(value, c);
      if (known) {
        // A tag can make text more transparent than the component but not less: with a component
        // alpha of 128, "#FF0000" is stored with alpha 128, not 255.
        c.a = std::min(c.a, s_.color.a);
        colours_.push_back(c);
      }
    } else if (name == "/color") {
      // A surplus closing tag is swallowed without removing the base colour.
      if (colours_.size() > 1) colours_.pop_back();
    } else {
      known = false;
    }
    if (known) i = end + 1;
    return known;
  }

  std::string_view text_;
  const TextLayoutSettings& s_;
  std::vector<Glyph>& glyphs_;
  std::vector<ParsedLink>& links_;
  std::vector<Color32> colours_;
  bool linkOpen_ = false;
};

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Units per em of the text. A size that is zero, negative or not finite, or a product that
// overflows, gives 0, and the glyphs then collapse to zero width instead of spreading bad values.
float Scale(const TextLayoutSettings& s) {
  float size = Finite(s.fontSize) * Finite(s.unitsPerPoint);
  return std::isfinite(size) && size > 0 ? size : 0.0f;
}

float Advance(const Glyph& g, float scale) {
  return (g.spriteIndex >= 0 ? TextMetrics::kSpriteAdvance : TextMetrics::kAdvance) * scale;
}

// The count includes trailing white space and the line feed, but the length stops at the last
// character that is not white space.
struct LineSpan {
  int first = 0, count = 0;
  float length = 0;
};

// Splits the glyphs into lines (pen x of each glyph, relative to its line, in `penX`).
std::vector<LineSpan> BreakLines(const std::vector<Glyph>& g, float scale, bool wrap, float width,
                                 std::vector<float>& penX) {
  std::vector<LineSpan> lines;
  penX.assign(g.size(), 0.0f);
  if (g.empty()) return lines;
  // A small allowance, so a word that exactly fills the line stays on it.
  const float limit = width + std::max(1e-4f, std::fabs(width) * 1e-6f);
  LineSpan line;
  float x = 0;
  bool hasInk = false;  // something other than white space on this line
  // Closes the line before glyph `next` and starts a fresh one there with the pen back at zero.
  auto endLine = [&](int next) {
    line.count = next - line.first;
    lines.push_back(line);
    line = LineSpan{next, 0, 0};
    x = 0;
    hasInk = false;
  };
  for (size_t k = 0; k < g.size(); ++k) {
    const uint32_t c = g[k].cp;
    const bool white = IsWhiteSpace(c) && g[k].spriteIndex < 0;
    // White space never causes a break; it hangs past the edge instead. Nor does a break happen
    // before the first ink on a line, so an item wider than the limit gets a line to itself rather
    // than an endless run of empty ones.
    if (wrap && !white && hasInk) {
      const bool wordStart = IsWordChar(c) && g[k].spriteIndex < 0 && !(k > 0 && IsWordChar(g[k - 1].cp) && g[k - 1].spriteIndex < 0);
      const bool inWord = IsWordChar(c) && g[k].spriteIndex < 0 && !wordStart;
      // Glyphs inside a word are skipped, since the whole word was measured at its first glyph.
      // Sprites and punctuation are measured alone, so a break can fall before them.
      if (!inWord) {
        float w = 0;
        size_t e = k;
        if (wordStart)
          while (e < g.size() && IsWordChar(g[e].cp) && g[e].spriteIndex < 0) w += Advance(g[e++], scale);
        else
          w = Advance(g[k], scale);
        // With advances of 10 and a width of 45, "ab cde" reaches 'c' at x = 30. The word needs 30
        // more, and 60 is past the limit, so the first line keeps three glyphs with length 20 and
        // 'c' starts the second at x = 0.
        if (x + w > limit) endLine(static_cast<int>(k));
      }
    }
    penX[k] = x;
    x += Advance(g[k], scale);
    if (!white) {
      hasInk = true;
      line.length = x;
    }
    // The line feed stays on the line it ends. "a\n" therefore yields two lines, holding 2 and 0
    // glyphs.
    if (c == '\n') endLine(static_cast<int>(k) + 1);
  }
  // The line after a final line feed is empty but still a line.
  line.count = static_cast<int>(g.size()) - line.first;
  lines.push_back(line);
  return lines;
}

// Horizontal and vertical shares of the alignment (0 left/top, 0.5 centre, 1 right/bottom).
void AlignmentShares(int alignment, float& h, float& v) {
  // The low byte picks the horizontal share and the next byte the vertical one: 514 is 512 + 2,
  // giving 0.5 and 0.5. If either part is unrecognised, both fall back to left and top.
  switch (alignment & 0xFF) {
    case 2: case 32: h = 0.5f; break;
    case 4: h = 1.0f; break;
    case 1: case 8: case 16: h = 0.0f; break;
    default: h = 0.0f; v = 0.0f; return;
  }
  switch (alignment & 0xFF00) {
    case 256: v = 0.0f; break;
    case 1024: v = 1.0f; break;
    case 512: case 2048: case 4096: case 8192: v = 0.5f; break;
    default: h = 0.0f; v = 0.0f; break;
  }
}

// Appends one quad, so the character's corners and colour must be set beforehand. The vertex
// arrays grow by four together, which the swap and sort methods rely on.
void AddQuad(TMP_MeshInfo& m, const TMP_CharacterInfo& c, float scalePoints) {
  const int v = m.vertexCount();
  m.vertices.insert(m.vertices.end(), {c.bottomLeft, c.topLeft, c.topRight, c.bottomRight});
  if (c.isSprite) {
    m.uvs0.insert(m.uvs0.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
  } else {
    // The cell comes from the low byte on a 16 by 16 grid: 'A' is 65, so column 1, row 4, with its
    // corner at (0.0625, 0.25). Code points with the same low byte share a cell.
    const uint32_t cell = c.character & 0xFF;
    const float u = static_cast<float>(cell % 16) / 16.0f, w = static_cast<float>(cell / 16) / 16.0f, d = 1.0f / 16.0f;
    m.uvs0.insert(m.uvs0.end(), {Vector2(u, w), Vector2(u, w + d), Vector2(u + d, w + d), Vector2(u + d, w)});
  }
  const Vector2 uv2(0.0f, scalePoints);
  m.uvs2.insert(m.uvs2.end(), {uv2, uv2, uv2, uv2});
  m.colors32.insert(m.colors32.end(), {c.color, c.color, c.color, c.color});
  m.triangles.insert(m.triangles.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
}

}  // namespace

void TMP_MeshInfo::Clear() {
  vertices.clear();
  uvs0.clear();
  uvs2.clear();
  colors32.clear();
  triangles.clear();
}

// Takes vertex indices, not quad numbers: with 8 vertices the two quads are 0 and 4. The triangles
// stay as they are, so exchanging the data also exchanges the order in which the two quads are
// drawn.
void TMP_MeshInfo::SwapVertexData(int a, int b) {
  const int n = vertexCount();
  if (a < 0 || b < 0 || a + 3 >= n || b + 3 >= n || uvs0.size() != vertices.size() ||
      uvs2.size() != vertices.size() || colors32.size() != vertices.size())
    throw ArgumentOutOfRangeException("SwapVertexData: a quad lies outside the mesh info.");
  if (a == b) return;
  for (int k = 0; k < 4; ++k) {
    const size_t x = static_cast<size_t>(a + k), y = static_cast<size_t>(b + k);
    std::swap(vertices[x], vertices[y]);
    std::swap(uvs0[x], uvs0[y]);
    std::swap(uvs2[x], uvs2[y]);
    std::swap(colors32[x], colors32[y]);
  }
}

namespace {

template <class T>
void Reorder(std::vector<T>& data, std::vector<T>& scratch, const std::vector<int>& order) {
  // The copy is needed because writing in place would overwrite quads that are still to be read:
  // order {1, 0} writes quad 0 before its old content moves to position 1.
  scratch.assign(data.begin(), data.end());
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t k = 0; k < 4; ++k) data[i * 4 + k] = scratch[static_cast<size_t>(order[i]) * 4 + k];
}

}  // namespace

// An `order` shorter than the quad count rearranges only the leading positions and leaves the rest
// in place. The checks all come before the first write, so a throw leaves the geometry unchanged.
void TMP_MeshInfo::SortGeometry(const std::vector<int>& order) {
  const size_t quads = vertices.size() / 4;
  if (order.size() > quads || uvs0.size() != vertices.size() || uvs2.size() != vertices.size() ||
      colors32.size() != vertices.size())
    throw ArgumentOutOfRangeException("SortGeometry: more draw positions than quads.");
  for (int q : order)
    if (q < 0 || static_cast<size_t>(q) >= quads)
      throw ArgumentOutOfRangeException("SortGeometry: a draw position names no quad.");
  Reorder(vertices, sortVertices_, order);
  Reorder(uvs0, sortUvs0_, order);
  Reorder(uvs2, sortUvs2_, order);
  Reorder(colors32, sortColors_, order);
}

// The mesh reference is not copied; only the vertex data, triangles and material are.
std::vector<TMP_MeshInfo>& TMP_TextInfo::CopyMeshInfoVertexData() {
  if (meshInfoCopy_.size() != meshInfo.size()) meshInfoCopy_.resize(meshInfo.size());
  for (size_t i = 0; i < meshInfo.size(); ++i) {
    const TMP_MeshInfo& from = meshInfo[i];
    TMP_MeshInfo& to = meshInfoCopy_[i];
    to.vertices.assign(from.vertices.begin(), from.vertices.end());
    to.uvs0.assign(from.uvs0.begin(), from.uvs0.end());
    to.uvs2.assign(from.uvs2.begin(), from.uvs2.end());
    to.colors32.assign(from.colors32.begin(), from.colors32.end());
    to.triangles.assign(from.triangles.begin(), from.triangles.end());
    to.material = from.material;
  }
  return meshInfoCopy_;
}

void TMP_TextInfo::Clear() {
  characterCount = spriteCount = spaceCount = wordCount = linkCount = lineCount = pageCount = 0;
  materialCount = 0;
  characterInfo.clear();
  wordInfo.clear();
  lineInfo.clear();
  linkInfo.clear();
  // The list of mesh infos keeps its size, so it can be longer than materialCount after a later
  // layout. The copy made by CopyMeshInfoVertexData is not touched.
  for (auto& m : meshInfo) m.Clear();
}

std::string TMP_TextInfo::GetWord(int wordIndex) const {
  std::string out;
  // An index outside the current words gives an empty string rather than an exception.
  if (wordIndex < 0 || wordIndex >= wordCount) return out;
  const TMP_WordInfo& w = wordInfo[wordIndex];
  for (int k = w.firstCharacterIndex; k <= w.lastCharacterIndex; ++k) AppendUtf8(out, characterInfo[k].character);
  return out;
}

namespace {

// The pen positions run parallel to the glyphs and are relative to the start of their line.
struct Laid {
  std::vector<Glyph> glyphs;
  std::vector<ParsedLink> links;
  std::vector<float> penX;
  std::vector<LineSpan> lines;
  float scale = 0;
};

Laid Lay(const std::string& text, const TextLayoutSettings& s, float wrapWidth) {
  Laid l;
  Parser(text, s, l.glyphs, l.links).Run();
  l.scale = Scale(s);
  // An infinite or NaN width turns wrapping off. A negative one, from margins wider than the
  // space, becomes 0 below, which puts each word on its own line.
  const bool wrap = s.wordWrapping && std::isfinite(wrapWidth);
  l.lines = BreakLines(l.glyphs, l.scale, wrap, std::max(0.0f, wrapWidth), l.penX);
  return l;
}

float Side(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

// The width includes the side margins, which are taken off for wrapping and added back to the
// result. With a width of 100 and side margins of 10, text wraps at 80; a longest line of 75
// returns 95. Empty text has no lines and returns the margins alone.
Vector2 PreferredTextSize(const std::string& text, TextLayoutSettings s, float width) {
  const float ml = Side(s.margin.x), mt = Side(s.margin.y), mr = Side(s.margin.z), mb = Side(s.margin.w);
  Laid l = Lay(text, s, std::isfinite(width) ? width - ml - mr : width);
  float longest = 0;
  for (auto& line : l.lines) longest = std::max(longest, line.length);
  const float height = static_cast<float>(l.lines.size()) * TextMetrics::kLineHeight * l.scale;
  return Vector2(longest + ml + mr, height + mt + mb);
}

void LayoutText(const std::string& text, const TextLayoutSettings& s, TMP_TextInfo& info) {
  info.Clear();
  const float ml = Side(s.margin.x), mt = Side(s.margin.y), mr = Side(s.margin.z), mb = Side(s.margin.w);
  const bool finite = std::isfinite(s.rect.xMin()) && std::isfinite(s.rect.width()) && std::isfinite(s.rect.yMin()) &&
                      std::isfinite(s.rect.height());
  const Rect r = finite ? s.rect : Rect();
  const float left = r.xMin() + ml, right = r.xMax() - mr, top = r.yMax() - mt, bottom = r.yMin() + mb;
  // A rectangle that is not finite also means no wrapping, whatever the settings say.
  Laid l = Lay(text, s, finite ? right - left : INFINITY);
  const float sc = l.scale, lineHeight = TextMetrics::kLineHeight * sc;

  float hShare = 0, vShare = 0;
  AlignmentShares(s.alignment, hShare, vShare);
  const float blockHeight = static_cast<float>(l.lines.size()) * lineHeight;
  // Y points up, so the share of the free height is subtracted. With top 100, bottom 0, a block of
  // 40 and share 0.5, the block runs from 70 down to 30. A block taller than the space makes the
  // free height negative and, when centred, sticks out equally at both ends.
  const float blockTop = top - vShare * ((top - bottom) - blockHeight);

  info.characterCount = static_cast<int>(l.glyphs.size());
  info.lineCount = static_cast<int>(l.lines.size());
  info.pageCount = info.characterCount > 0 ? 1 : 0;
  // Clear emptied this list, so the entries start from their defaults; invisible characters rely
  // on that for their vertexIndex of -1.
  info.characterInfo.resize(l.glyphs.size());
  bool sprites = false;
  for (auto& g : l.glyphs) sprites = sprites || g.spriteIndex >= 0;
  // The sprite mesh info at index 1 is needed only when a sprite occurs, so the glyphs are scanned
  // before any quad is added.
  info.materialCount = sprites ? 2 : 1;
  // Mesh infos past materialCount are kept empty, so their meshes are reused.
  if (info.meshInfo.size() < static_cast<size_t>(info.materialCount)) info.meshInfo.resize(info.materialCount);
  const float uv2Scale = Finite(s.fontSize) > 0 ? Finite(s.fontSize) / 100.0f : 0.0f;

  for (size_t n = 0; n < l.lines.size(); ++n) {
    const LineSpan& span = l.lines[n];
    TMP_LineInfo li;
    li.firstCharacterIndex = span.first;
    // An empty line ends one before it starts: the second line of "a\n" has first 2 and last 1.
    li.lastCharacterIndex = span.first + span.count - 1;
    li.characterCount = span.count;
    li.length = span.length;
    li.lineHeight = lineHeight;
    const float lineTop = blockTop - static_cast<float>(n) * lineHeight;
    li.ascender = lineTop;
    li.baseline = lineTop - TextMetrics::kAscender * sc;
    li.descender = li.baseline + TextMetrics::kDescender * sc;
    // Trailing white space is not in the length, so it does not shift centred or right-aligned
    // text. From 0 to 100, a centred line of length 60 starts at 20.
    const float x0 = left + hShare * ((right - left) - span.length);
    for (int k = span.first; k < span.first + span.count; ++k) {
      const Glyph& g = l.glyphs[k];
      TMP_CharacterInfo& c = info.characterInfo[k];
      c.character = g.cp;
      c.index = g.index;
      c.isSprite = g.spriteIndex >= 0;
      c.spriteIndex = g.spriteIndex;
      c.isVisible = c.isSprite || !IsWhiteSpace(g.cp);
      c.materialReferenceIndex = c.isSprite ? 1 : 0;
      c.lineNumber = static_cast<int>(n);
      c.pointSize = Finite(s.fontSize);
      c.baseLine = li.baseline;
      c.ascender = li.ascender;
      c.descender = li.descender;
      c.origin = x0 + l.penX[k];
      c.xAdvance = c.origin + Advance(g, sc);
      c.bottomLeft = Vector3(c.origin, li.descender, 0);
      c.topLeft = Vector3(c.origin, li.ascender, 0);
      c.topRight = Vector3(c.xAdvance, li.ascender, 0);
      c.bottomRight = Vector3(c.xAdvance, li.descender, 0);
      c.color = g.color;
      if (c.isSprite) ++info.spriteCount;
      if (!c.isVisible) {
        ++info.spaceCount;
        continue;
      }
      TMP_MeshInfo& m = info.meshInfo[c.materialReferenceIndex];
      // Read before AddQuad, while the vertex count is still the index of the quad's first vertex.
      c.vertexIndex = m.vertexCount();
      AddQuad(m, c, uv2Scale);
      ++li.visibleCharacterCount;
      if (li.firstVisibleCharacterIndex < 0) li.firstVisibleCharacterIndex = k;
      li.lastVisibleCharacterIndex = k;
    }
    info.lineInfo.push_back(li);
  }

  // Words never cross a line: a line feed is not a word character.
  for (int k = 0; k < info.characterCount;) {
    // Uses the same word test as the line breaker, so a sprite or punctuation mark ends a word.
    const Glyph& g = l.glyphs[k];
    if (g.spriteIndex >= 0 || !IsWordChar(g.cp)) {
      ++k;
      continue;
    }
    TMP_WordInfo w;
    w.firstCharacterIndex = k;
    const int line = info.characterInfo[k].lineNumber;
    while (k < info.characterCount && l.glyphs[k].spriteIndex < 0 && IsWordChar(l.glyphs[k].cp) &&
           info.characterInfo[k].lineNumber == line)
      ++k;
    w.lastCharacterIndex = k - 1;
    w.characterCount = k - w.firstCharacterIndex;
    info.wordInfo.push_back(w);
  }
  info.wordCount = static_cast<int>(info.wordInfo.size());

  for (auto& pl : l.links) {
    TMP_LinkInfo li;
    li.linkId = pl.id;
    li.linkTextfirstCharacterIndex = pl.first;
    li.linkTextLength = pl.count;
    // A sprite inside the link contributes U+FFFC to the text. The length counts characters, so it
    // can be smaller than the byte size of the UTF-8 string.
    for (int k = pl.first; k < pl.first + pl.count; ++k) AppendUtf8(li.linkText, l.glyphs[k].cp);
    info.linkInfo.push_back(std::move(li));
  }
  info.linkCount = static_cast<int>(info.linkInfo.size());
}

}  // namespace engine
