#pragma once
// Title ordering for the media apps, as the runtime's culture-sensitive string comparison
// does it: ICU's collation of the root locale, so accented letters sort with their base
// letters ("éclair" before "zebra"), case is told apart only between otherwise equal
// texts (lower case first) and the order does not depend on the machine's locale.
#include <string_view>

namespace game {

// Negative, zero or positive, as a comparison does. Texts are UTF-8; an invalid sequence
// compares as U+FFFD.
int CultureCompare(std::string_view a, std::string_view b);

inline bool CultureLess(std::string_view a, std::string_view b) { return CultureCompare(a, b) < 0; }

}  // namespace game
