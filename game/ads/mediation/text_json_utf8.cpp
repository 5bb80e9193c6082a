/*
 * Decodes and appends text character by character, letting lone UTF-16 halves through as
 * three-byte sequences. AppendClean walks outside text with Utf8Step and hands lone halves and
 * replacement characters to AppendUnit, which joins two matching halves into one character.
 */
#include "game/ads/mediation/text_json_utf8.h"

#include "engine/io/text_reader.h"

namespace game::text_json_detail {

size_t Utf8Step(std::string_view s, size_t i, char32_t* codePoint) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  // Lone halves are caught before the engine's decoder sees them: ED A0 BD gives 0xD000 | 0x800 |
  // 0x3D = 0xD83D.
  if (at(0) == 0xED && i + 2 < s.size() && at(1) >= 0xA0 && at(1) <= 0xBF && (at(2) & 0xC0) == 0x80) {
    *codePoint = 0xD000u | ((at(1) & 0x3Fu) << 6) | (at(2) & 0x3Fu);
    return 3;
  }
  const engine::Utf8Step step = engine::DecodeUtf8(s, i);
  *codePoint = step.valid ? step.codePoint : char32_t{0xFFFD};
  return step.length;
}

void AppendUnit(std::string& out, char32_t unit) {
  if (unit >= 0xDC00 && unit <= 0xDFFF && out.size() >= 3) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(out[out.size() - 3 + k]); };
    if (b(0) == 0xED && b(1) >= 0xA0 && b(1) <= 0xAF && (b(2) & 0xC0) == 0x80) {
      const char32_t high = 0xD000u | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
      out.resize(out.size() - 3);
      // The high half already written is cut off first: D83D followed by DE00 becomes 0x10000 +
      // 0xF400 + 0x200 = U+1F600.
      engine::AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
      return;
    }
  }
  engine::AppendUtf8(out, unit);
}

void AppendClean(std::string& out, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t run = i;
    while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    out.append(text.data() + i, run - i);
    i = run;
    if (i >= text.size()) break;
    char32_t cp = 0;
    const size_t len = Utf8Step(text, i, &cp);
    // Well-formed characters are copied as they are.
    if (cp != 0xFFFD && (cp < 0xD800 || cp > 0xDFFF)) out.append(text.data() + i, len);
    else AppendUnit(out, cp);
    i += len;
  }
}

}  // namespace game::text_json_detail
