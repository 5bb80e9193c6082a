/*
 * Brings addresses into one comparable form and into text fit for a preference key. BookmarkKey in
 * the browser chains the two, lower-casing before escaping, so spellings that differ only in
 * capitals share a key.
 */
#include "game/apps/browser/browser_address.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace game {

std::string LowerInvariant(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t n = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < n) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    // U8_NEXT has already moved i past the malformed bytes, so start to i is the stretch to copy
    // unchanged.
    if (c < 0) {
      out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
      continue;
    }
    const UChar32 lower = u_tolower(c);
    uint8_t buf[U8_MAX_LENGTH];
    int32_t len = 0;
    U8_APPEND_UNSAFE(buf, len, lower);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
  }
  return out;
}

std::string EscapeKeyText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '.' ||
                       b == '-' || b == '_' || b == '~' || b == '/' || b == ':';
    if (plain) {
      out += ch;
    } else {
      // The percent sign is not plain either and becomes %25, which keeps a literal "%20" (%2520)
      // apart from a space (%20).
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

}  // namespace game
