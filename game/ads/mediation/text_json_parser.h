#pragma once
// The tolerant JSON reader: a malformed object or array reads as none, a text ends early
// at the end of the input, and only a malformed \u escape fails (FormatException).
// Nesting deeper than kMaxDepth reads as none, so input cannot exhaust the stack.
#include <string>
#include <string_view>

#include "game/ads/mediation/text_json_token.h"
#include "game/ads/mediation/text_json_value.h"

namespace game {

class TextJsonParser {
 public:
  static constexpr std::string_view kWhitespace = " \t\n\r";
  static constexpr std::string_view kWordBreak = " \t\n\r{}[],:\"";
  static constexpr int kMaxDepth = 512;
  static constexpr int kEnd = -1;  // what LookAhead gives past the end

  // Reads one value; anything after it is ignored.
  static TextJsonValue Parse(std::string_view text);

  explicit TextJsonParser(std::string_view text) : text_(text) {}

  int LookAhead() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : kEnd; }
  int ReadChar() { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : kEnd; }
  std::string_view ReadBareWord();
  void SkipWhitespace();
  TextJsonToken ReadTokenKind();

  TextJsonValue ParseValue();
  TextJsonValue ParseTokenValue(TextJsonToken token);
  TextJsonValue ParseObject();
  TextJsonValue ParseArray();
  std::string ParseString();
  TextJsonValue ParseNumber();

 private:
  // One container level; too deep a one is skipped and reads as none.
  struct Nesting {
    explicit Nesting(TextJsonParser& p);
    ~Nesting();
    TextJsonParser& parser;
    bool entered;
  };

  bool AtEnd() const { return pos_ >= text_.size(); }
  void SkipNested();
  char32_t ReadHexUnit();

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace game
