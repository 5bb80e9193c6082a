#pragma once
// Title ordering for the media apps, after the runtime's culture-sensitive string
// comparison: letters compare without case first ("apple" < "Banana"), and only equal
// texts are told apart by case, lower case first. Bytes beyond ASCII compare as they
// are, which keeps UTF-8 texts of one script in code-point order.
#include <string_view>

namespace game {

// Negative, zero or positive, as a comparison does.
int CultureCompare(std::string_view a, std::string_view b);

inline bool CultureLess(std::string_view a, std::string_view b) { return CultureCompare(a, b) < 0; }

}  // namespace game
