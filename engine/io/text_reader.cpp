/*
 * Decodes the bytes of text files to UTF-8 and finds where they are malformed. DecodeUtf8 is the
 * step the UTF-8 paths share: the lossy decoder replaces what it rejects with U+FFFD, the checkers
 * stop there. Both sides choose the encoding from the leading mark and test UTF-32 before UTF-16.
 * TextReader decodes everything on construction, or takes ready text as it is, and its read calls
 * then advance one shared position.
 */
#include "engine/io/text_reader.h"

#include "engine/io/file.h"

namespace engine {

// Requires i to be inside s, as the first byte is read unchecked. The returned length is at least
// 1, so loops that add it always advance.
Utf8Step DecodeUtf8(std::string_view s, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char b0 = at(0);
  if (b0 < 0x80) return {b0, 1, true};
  size_t need;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  char32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    // Reached by stray continuation bytes, by C0 and C1, which could only start overlong forms,
    // and by F5 and up, which would exceed U+10FFFF.
    return {0xFFFD, 1, false};
  }
  for (size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return {0xFFFD, k, false};
    const unsigned char b = at(k);
    const unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    // k counts the bytes accepted so far and leaves out the offending one, which may start a
    // character itself: in E2 82 41 the length is 2 and the A survives.
    if (b < l || b > h) return {0xFFFD, k, false};
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, need + 1, true};
}

namespace {

// FF FE 00 00 also begins with the UTF-16 little-endian mark, so callers must try this test first.
bool IsUtf32Mark(std::span<const uint8_t> b, bool& bigEndian) {
  if (b.size() < 4) return false;
  bigEndian = b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF;
  return bigEndian || (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0);
}

char32_t Utf32Unit(std::span<const uint8_t> b, size_t i, bool bigEndian) {
  return bigEndian ? (char32_t(b[i]) << 24) | (char32_t(b[i + 1]) << 16) | (char32_t(b[i + 2]) << 8) | b[i + 3]
                   : (char32_t(b[i + 3]) << 24) | (char32_t(b[i + 2]) << 16) | (char32_t(b[i + 1]) << 8) | b[i];
}

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Offsets count from the start of `b`, mark included.
std::optional<size_t> FirstBadUtf32(std::span<const uint8_t> b, bool bigEndian) {
  size_t i = 4;
  for (; i + 3 < b.size(); i += 4)
    if (!IsScalarValue(Utf32Unit(b, i, bigEndian))) return i;
  // One to three bytes left over cannot form a unit, so the damage starts at the first of them.
  if (i < b.size()) return i;
  return std::nullopt;
}

// Needs at least the two mark bytes, which the caller has checked; the first of them decides the
// byte order.
std::optional<size_t> FirstBadUtf16(std::span<const uint8_t> b) {
  const bool little = b[0] == 0xFF;
  auto unit = [&](size_t i) -> unsigned {
    return little ? b[i] | (unsigned(b[i + 1]) << 8) : (unsigned(b[i]) << 8) | b[i + 1];
  };
  size_t i = 2;
  for (; i + 1 < b.size(); i += 2) {
    const unsigned u = unit(i);
    // Valid pairs are stepped over whole, so a low surrogate met here has no partner.
    if (u >= 0xDC00 && u <= 0xDFFF) return i;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 3 >= b.size() || unit(i + 2) < 0xDC00 || unit(i + 2) > 0xDFFF) return i;
      // Skips the low half; the loop's own step skips the high half.
      i += 2;
    }
  }
  if (i < b.size()) return i;
  return std::nullopt;
}

std::optional<size_t> FirstBadUtf8(std::span<const uint8_t> b) {
  std::string_view s(reinterpret_cast<const char*>(b.data()), b.size());
  // Starts past the mark, yet the returned offset still counts from the start of the bytes.
  size_t i = s.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {  // game files are mostly ASCII
      ++i;
      continue;
    }
    const Utf8Step step = DecodeUtf8(s, i);
    if (!step.valid) return i;
    i += step.length;
  }
  return std::nullopt;
}

}  // namespace

std::string EncodingDamage::Describe() const {
  return std::string(utf32 ? "invalid UTF-32" : utf16 ? "invalid UTF-16" : "invalid UTF-8") + " at byte " +
         std::to_string(offset);
}

std::optional<EncodingDamage> FirstEncodingDamage(std::span<const uint8_t> b) {
  if (bool bigEndian = false; IsUtf32Mark(b, bigEndian)) {
    const std::optional<size_t> at = FirstBadUtf32(b, bigEndian);
    if (!at) return std::nullopt;
    return EncodingDamage{*at, false, true};
  }
  const bool utf16 = b.size() >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
  const std::optional<size_t> at = utf16 ? FirstBadUtf16(b) : FirstBadUtf8(b);
  if (!at) return std::nullopt;
  return EncodingDamage{*at, utf16};
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const Utf8Step step = DecodeUtf8(s, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

// Does not check its argument: a surrogate would be encoded as three ill-formed bytes, so callers
// substitute U+FFFD first. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

std::string DecodeUtf8Lossy(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // Copy valid runs straight through; only repair what is broken.
    size_t start = i;
    // Declared outside the inner loop because the step that ended it is needed below, where its
    // length says how much to skip for one U+FFFD.
    Utf8Step step;
    while (i < s.size() && (step = DecodeUtf8(s, i)).valid) i += step.length;
    out.append(s.substr(start, i - start));
    if (i < s.size()) {
      AppendUtf8(out, 0xFFFD);
      i += step.length;
    }
  }
  return out;
}

std::string DecodeUtf16(std::span<const uint8_t> b, bool bigEndian) {
  std::string out;
  out.reserve(b.size());
  auto unit = [&](size_t i) -> char32_t {
    return bigEndian ? (char32_t(b[i]) << 8) | b[i + 1] : (char32_t(b[i + 1]) << 8) | b[i];
  };
  size_t i = 0;
  for (; i + 1 < b.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 3 < b.size()) {
        char32_t v = unit(i + 2);
        if (v >= 0xDC00 && v <= 0xDFFF) {
          // Joins ten bits from each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
          AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
          i += 2;
          continue;
        }
      }
      // Only the high half is replaced. The unit after it is examined in the next round, so an
      // ordinary character there is kept.
      u = 0xFFFD;  // lone high surrogate
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      u = 0xFFFD;  // lone low surrogate
    }
    AppendUtf8(out, u);
  }
  if (i < b.size()) AppendUtf8(out, 0xFFFD);  // odd trailing byte
  return out;
}

std::string DecodeUtf32(std::span<const uint8_t> b, bool bigEndian) {
  std::string out;
  out.reserve(b.size());
  size_t i = 0;
  for (; i + 3 < b.size(); i += 4) {
    const char32_t c = Utf32Unit(b, i, bigEndian);
    AppendUtf8(out, IsScalarValue(c) ? c : 0xFFFD);
  }
  if (i < b.size()) AppendUtf8(out, 0xFFFD);  // partial trailing unit
  return out;
}

}  // namespace

// The mark is stripped before decoding and does not appear in the text. UTF-8 input, marked or
// not, keeps the default encoding_.
TextReader::TextReader(std::span<const uint8_t> b) {
  bool bigEndian = false;
  if (IsUtf32Mark(b, bigEndian)) {
    encoding_ = bigEndian ? TextEncoding::UTF32BE : TextEncoding::UTF32LE;
    text_ = DecodeUtf32(b.subspan(4), bigEndian);
  } else if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    auto rest = b.subspan(3);
    text_ = DecodeUtf8Lossy({reinterpret_cast<const char*>(rest.data()), rest.size()});
  } else if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    encoding_ = TextEncoding::UTF16LE;
    text_ = DecodeUtf16(b.subspan(2), false);
  } else if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
    encoding_ = TextEncoding::UTF16BE;
    text_ = DecodeUtf16(b.subspan(2), true);
  } else {
    text_ = DecodeUtf8Lossy({reinterpret_cast<const char*>(b.data()), b.size()});
  }
}

TextReader TextReader::FromFile(const std::string& path) {
  // The byte buffer is a temporary; that is enough because the constructor decodes into its own
  // string.
  return TextReader(File::ReadAllBytes(path));
}

TextReader TextReader::FromText(std::string_view utf8) {
  TextReader r;
  r.text_ = std::string(utf8);
  return r;
}

// A final terminator adds no empty line: "a\r\nb\n" gives a, b, then nullopt. Two terminators in a
// row do give an empty line.
std::optional<std::string> TextReader::ReadLine() {
  if (EndOfStream()) return std::nullopt;
  size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string::npos) {
    std::string line = text_.substr(pos_);
    pos_ = text_.size();
    return line;
  }
  std::string line = text_.substr(pos_, end - pos_);
  pos_ = end + 1;
  // Treats CRLF as one terminator; otherwise each such line would be followed by an empty one.
  if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return line;
}

std::string TextReader::ReadToEnd() {
  std::string rest = text_.substr(pos_);
  pos_ = text_.size();
  return rest;
}

int TextReader::Peek() const {
  if (EndOfStream()) return -1;
  // FromText may hold invalid UTF-8; a broken sequence peeks as U+FFFD.
  return static_cast<int>(DecodeUtf8(text_, pos_).codePoint);
}

int TextReader::Read() {
  if (EndOfStream()) return -1;
  Utf8Step step = DecodeUtf8(text_, pos_);
  // A broken sequence is passed over as a unit, in step with the single U+FFFD returned for it.
  pos_ += step.length;
  return static_cast<int>(step.codePoint);
}

}  // namespace engine
