#pragma once
// The UTF-8 the JSON reader and writer share: well-formed UTF-8 plus lone UTF-16 halves
// in the generalized three-byte form (ED A0..BF xx), as a lone \u escape reads.
#include <cstddef>
#include <string>
#include <string_view>

namespace game::text_json_detail {

// One character at `i`: its code point (a lone half as its unit, an ill-formed sequence
// as U+FFFD) and its length in bytes.
size_t Utf8Step(std::string_view s, size_t i, char32_t* codePoint);
// Appends a code point or a lone half; a low half right after a high one joins it into
// one character, so the same text always has the same bytes.
void AppendUnit(std::string& out, char32_t unit);
// Appends text read from outside, made well-formed the same way.
void AppendClean(std::string& out, std::string_view text);

}  // namespace game::text_json_detail
