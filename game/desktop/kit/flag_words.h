#pragma once
// The two words every desktop, messaging and media component stores for flags kept as
// text in saved preferences. Reading takes either case, so a flag an earlier version
// saved as "True" still reads as true.
#include <optional>
#include <string_view>

namespace game {

struct FlagWords {
  static constexpr const char* kTrue = "true";
  static constexpr const char* kFalse = "false";

  static constexpr const char* Word(bool v) { return v ? kTrue : kFalse; }

  // Empty for a text that is neither word.
  static std::optional<bool> Parse(std::string_view text) {
    if (SameLetters(text, kTrue)) return true;
    if (SameLetters(text, kFalse)) return false;
    return std::nullopt;
  }

 private:
  static bool SameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
      if (c != lower[i]) return false;
    }
    return true;
  }
};

}  // namespace game
