#include "game/ads/mediation/text_json_parser.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/exceptions.h"
#include "game/ads/mediation/text_json_utf8.h"

namespace game {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only the characters of a number: from_chars alone would also take "inf" and "nan".
bool NumberCharsOnly(std::string_view w) {
  for (char c : w)
    if (!IsDigit(c) && c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') return false;
  return true;
}

// A double the word names, also when it lies beyond the double range (infinity, or zero
// below it); false when it is not a number at all.
bool ReadDouble(std::string_view w, double* out) {
  if (w.empty() || !NumberCharsOnly(w)) return false;
  double d = 0;
  auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), d);
  if (ptr != w.data() + w.size()) return false;
  if (ec == std::errc()) {
    *out = d;
    return true;
  }
  if (ec != std::errc::result_out_of_range) return false;
  // Out of range: the decimal exponent of the first significant digit decides which way.
  const bool negative = w[0] == '-';
  const size_t e = w.find_first_of("eE");
  const std::string_view mantissa = w.substr(negative ? 1 : 0, e == std::string_view::npos ? w.npos : e - (negative ? 1 : 0));
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view ex = w.substr(e + 1);
    const bool exNeg = !ex.empty() && ex[0] == '-';
    if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) ex.remove_prefix(1);
    for (char c : ex) exponent = exponent > 100000 ? exponent : exponent * 10 + (c - '0');
    if (exNeg) exponent = -exponent;
  }
  const size_t point = mantissa.find('.');
  const size_t intDigits = point == std::string_view::npos ? mantissa.size() : point;
  const size_t first = mantissa.find_first_of("123456789");
  const long long position = first < intDigits ? static_cast<long long>(intDigits - first) - 1
                                               : -static_cast<long long>(first - intDigits);
  const double magnitude = exponent + position > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  *out = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

TextJsonValue TextJsonParser::Parse(std::string_view text) {
  TextJsonParser parser(text);
  return parser.ParseValue();
}

std::string_view TextJsonParser::ReadBareWord() {
  const size_t start = pos_;
  while (!AtEnd() && kWordBreak.find(text_[pos_]) == std::string_view::npos) ++pos_;
  return text_.substr(start, pos_ - start);
}

void TextJsonParser::SkipWhitespace() {
  while (!AtEnd() && kWhitespace.find(text_[pos_]) != std::string_view::npos) ++pos_;
}

TextJsonToken TextJsonParser::ReadTokenKind() {
  SkipWhitespace();
  if (AtEnd()) return TextJsonToken::None;
  const char c = text_[pos_];
  switch (c) {
    case '"': return TextJsonToken::String;
    case ',': ++pos_; return TextJsonToken::Comma;
    case ':': return TextJsonToken::Colon;
    case '[': return TextJsonToken::ArrayOpen;
    case ']': ++pos_; return TextJsonToken::ArrayClose;
    case '{': return TextJsonToken::ObjectOpen;
    case '}': ++pos_; return TextJsonToken::ObjectClose;
    default: break;
  }
  if (c == '-' || IsDigit(c)) return TextJsonToken::Number;
  const std::string_view word = ReadBareWord();
  if (word == "false") return TextJsonToken::False;
  if (word == "true") return TextJsonToken::True;
  if (word == "null") return TextJsonToken::Null;
  return TextJsonToken::None;
}

TextJsonValue TextJsonParser::ParseValue() {
  TextJsonToken token = ReadTokenKind();
  // A stray colon is skipped: left unread it would come back as the next token for ever.
  while (token == TextJsonToken::Colon) {
    ++pos_;
    token = ReadTokenKind();
  }
  return ParseTokenValue(token);
}

TextJsonValue TextJsonParser::ParseTokenValue(TextJsonToken token) {
  switch (token) {
    case TextJsonToken::String: return ParseString();
    case TextJsonToken::Number: return ParseNumber();
    case TextJsonToken::ObjectOpen: return ParseObject();
    case TextJsonToken::ArrayOpen: return ParseArray();
    case TextJsonToken::True: return true;
    case TextJsonToken::False: return false;
    default: return {};
  }
}

// Steps over one bracketed value without reading it, iteratively, keeping to the texts
// inside it; an unclosed one runs to the end.
void TextJsonParser::SkipNested() {
  long open = 0;
  do {
    const int c = ReadChar();
    if (c == kEnd) return;
    if (c == '[' || c == '{') {
      ++open;
    } else if (c == ']' || c == '}') {
      --open;
    } else if (c == '"') {
      for (int s = ReadChar(); s != kEnd && s != '"'; s = ReadChar())
        if (s == '\\') ReadChar();
    }
  } while (open > 0);
}

TextJsonParser::Nesting::Nesting(TextJsonParser& p) : parser(p), entered(p.depth_ < kMaxDepth) {
  if (entered) ++parser.depth_;
  else parser.SkipNested();
}

TextJsonParser::Nesting::~Nesting() {
  if (entered) --parser.depth_;
}

TextJsonValue TextJsonParser::ParseObject() {
  const Nesting nesting(*this);
  if (!nesting.entered) return {};

  TextJsonDict dict;
  ++pos_;  // the brace
  for (;;) {
    const TextJsonToken token = ReadTokenKind();
    if (token == TextJsonToken::None) return {};
    if (token == TextJsonToken::Comma) continue;
    if (token == TextJsonToken::ObjectClose) return dict;
    std::string key = ParseString();
    if (ReadTokenKind() != TextJsonToken::Colon) return {};
    ++pos_;  // the colon
    dict.Set(std::move(key), ParseValue());
  }
}

TextJsonValue TextJsonParser::ParseArray() {
  const Nesting nesting(*this);
  if (!nesting.entered) return {};

  TextJsonList list;
  ++pos_;  // the bracket
  for (;;) {
    const TextJsonToken token = ReadTokenKind();
    switch (token) {
      case TextJsonToken::None: return {};
      case TextJsonToken::ArrayClose: return list;
      case TextJsonToken::Comma: continue;
      case TextJsonToken::Colon: ++pos_; continue;
      default: list.push_back(ParseTokenValue(token));
    }
  }
}

char32_t TextJsonParser::ReadHexUnit() {
  if (text_.size() - pos_ < 4)
    throw engine::FormatException("JSON text ends inside a \\u escape at offset " + std::to_string(pos_) + ".");
  char32_t unit = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = HexDigit(static_cast<unsigned char>(text_[pos_ + static_cast<size_t>(i)]));
    if (d < 0)
      throw engine::FormatException("JSON \\u escape without four hexadecimal digits at offset " +
                                    std::to_string(pos_) + ".");
    unit = unit * 16 + static_cast<char32_t>(d);
  }
  pos_ += 4;
  return unit;
}

std::string TextJsonParser::ParseString() {
  ++pos_;  // the opening quotation mark, or whatever stands in its place
  std::string out;
  while (!AtEnd()) {
    // Plain runs are copied whole.
    const size_t stop = text_.find_first_of("\"\\", pos_);
    const size_t runEnd = stop == std::string_view::npos ? text_.size() : stop;
    text_json_detail::AppendClean(out, text_.substr(pos_, runEnd - pos_));
    pos_ = runEnd;
    if (AtEnd()) break;
    if (text_[pos_++] == '"') break;
    const int letter = ReadChar();
    switch (letter) {
      case kEnd: return out;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u':
        // A lone half stays a three-byte unit, so it writes back as the same escape;
        // an escaped pair joins into one character.
        text_json_detail::AppendUnit(out, ReadHexUnit());
        break;
      default: break;  // an unknown escape drops both characters
    }
  }
  return out;
}

TextJsonValue TextJsonParser::ParseNumber() {
  const std::string_view word = ReadBareWord();
  const bool decimal = word.find_first_of(".eE") != std::string_view::npos;
  if (!decimal) {
    int64_t n = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    const bool whole = ptr == word.data() + word.size() && !word.empty();
    if (whole && ec == std::errc()) return n;
    // Digits beyond 64 bits are still a number.
    if (!whole || ec != std::errc::result_out_of_range) return int64_t{0};
  }
  double d = 0;
  return ReadDouble(word, &d) ? d : 0.0;
}

}  // namespace game
