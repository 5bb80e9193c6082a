#pragma once
// Address texts as the browser compares and stores them.
#include <string>
#include <string_view>

namespace game {

// Lower case by the invariant culture's simple case mapping, code point by code point;
// bytes that are not valid UTF-8 are kept as they are.
std::string LowerInvariant(std::string_view text);

// A text that can sit inside a saved-preference key: letters, digits and ". - _ ~ / :"
// stay, every other byte becomes %XX. Distinct texts give distinct results.
std::string EscapeKeyText(std::string_view text);

}  // namespace game
