/*
 * Turns values into compact JSON text, appended piece by piece to one buffer. WriteValue chooses
 * by kind, and lists and dictionaries call back into it for their elements, so nesting follows the
 * value itself. Texts and keys share WriteString, while floating-point numbers share WriteNumber.
 * The single write calls add no separators between one another, so commas and colons come from the
 * list and dictionary loops.
 */
#include "game/ads/mediation/text_json_writer.h"

#include <charconv>
#include <cmath>

#include "game/ads/mediation/text_json_utf8.h"

namespace game {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnitEscape(std::string& out, uint32_t unit) {
  const char esc[6] = {'\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15],
                       kHex[unit & 15]};
  out.append(esc, 6);
}

// The UTF-16 units of one character: a lone half is its own unit.
size_t DecodeUnits(std::string_view s, size_t i, uint32_t units[2], int* count) {
  char32_t cp = 0;
  const size_t length = text_json_detail::Utf8Step(s, i, &cp);
  if (cp >= 0x10000) {
    // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give D83D and lower
    // ten bits DE00.
    units[0] = 0xD800u + ((cp - 0x10000) >> 10);
    units[1] = 0xDC00u + ((cp - 0x10000) & 0x3FF);
    *count = 2;
  } else {
    units[0] = cp;
    *count = 1;
  }
  return length;
}

}  // namespace

void TextJsonWriter::WriteValue(const TextJsonValue& value) {
  // The switch matches each accessor to its kind, so none of these calls can raise the invalid
  // cast.
  switch (value.kind()) {
    case TextJsonValue::Kind::None: return WriteNull();
    case TextJsonValue::Kind::Bool: return WriteBool(value.AsBool());
    case TextJsonValue::Kind::Integer: return WriteScalar(value.AsInteger());
    case TextJsonValue::Kind::Double: return WriteScalar(value.AsDouble());
    case TextJsonValue::Kind::Text: return WriteString(value.AsText());
    case TextJsonValue::Kind::List: return WriteArray(value.AsList());
    case TextJsonValue::Kind::Dict: return WriteObject(value.AsDict());
  }
}

void TextJsonWriter::WriteObject(const TextJsonDict& dict) {
  out_ += '{';
  bool first = true;
  for (const auto& [key, value] : dict) {
    if (!first) out_ += ',';
    first = false;
    WriteString(key);
    out_ += ':';
    WriteValue(value);
  }
  out_ += '}';
}

void TextJsonWriter::WriteArray(const TextJsonList& list) {
  out_ += '[';
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out_ += ',';
    WriteValue(list[i]);
  }
  out_ += ']';
}

void TextJsonWriter::WriteString(std::string_view s) {
  out_ += '"';
  size_t i = 0;
  while (i < s.size()) {
    // Printable ASCII other than the two escaped characters is copied in runs.
    size_t run = i;
    while (run < s.size()) {
      const auto c = static_cast<unsigned char>(s[run]);
      // 0x7F stops the run too, so the text between the quotes is printable ASCII only.
      if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') break;
      ++run;
    }
    out_.append(s.data() + i, run - i);
    i = run;
    if (i >= s.size()) break;
    const auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out_ += "\\\""; ++i; continue;
      case '\\': out_ += "\\\\"; ++i; continue;
      case '\b': out_ += "\\b"; ++i; continue;
      case '\f': out_ += "\\f"; ++i; continue;
      case '\n': out_ += "\\n"; ++i; continue;
      case '\r': out_ += "\\r"; ++i; continue;
      case '\t': out_ += "\\t"; ++i; continue;
      default: break;
    }
    uint32_t units[2];
    int count = 0;
    i += DecodeUnits(s, i, units, &count);
    for (int k = 0; k < count; ++k) AppendUnitEscape(out_, units[k]);
  }
  out_ += '"';
}

void TextJsonWriter::WriteChar(char32_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) {
    // A lone UTF-16 half: as the reader keeps it.
    out_ += '"';
    AppendUnitEscape(out_, c);
    out_ += '"';
    return;
  }
  std::string t;
  // Values past the last code point are replaced before encoding.
  engine::AppendUtf8(t, c > 0x10FFFF ? char32_t{0xFFFD} : c);
  WriteString(t);
}

void TextJsonWriter::WriteScalar(int64_t v) {
  // The longest value, the minimum with its sign, takes 20 characters, so the conversion can't run
  // out of room.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
}

void TextJsonWriter::WriteScalar(uint64_t v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
}

// Not-a-number and the infinities have no JSON form.
void TextJsonWriter::WriteNumber(double v, int digits) {
  if (!std::isfinite(v)) return WriteNull();
  char buf[engine::kGeneralFormatMax];
  char* end = engine::FormatGeneral(buf, v, digits);
  // Next to the largest double, 15 digits round past it and would read back as infinity;
  // there the 17 digits that read back exactly are written instead.
  if (std::fabs(v) > 1.7976931348623e308) {
    double back = 0;
    // The largest double at 15 digits is 1.79769313486232e+308, which from_chars reports as out of
    // range.
    if (std::from_chars(buf, end, back).ec != std::errc()) end = engine::FormatGeneral(buf, v, 17);
  }
  out_.append(buf, end);
}

void TextJsonWriter::WriteScalar(double v) { WriteNumber(v, 15); }

// Seven digits hide what widening to double exposes: 0.1f would show as 0.100000001490116 at 15.
void TextJsonWriter::WriteScalar(float v) { WriteNumber(v, 7); }

}  // namespace game
