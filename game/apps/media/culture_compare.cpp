/*
 * Ranks two byte strings by folded ASCII letters, then by length, then by case; each step decides
 * only when the one before it finds no difference.
 */
#include "game/apps/media/culture_compare.h"

#include <algorithm>

namespace game {

namespace {
unsigned char Fold(char c) {
  // Unsigned, so that bytes from 0x80 up sort after ASCII instead of as negative values.
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
}  // namespace

int CultureCompare(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Same letters: the first difference in case decides, lower case first.
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    return IsUpper(a[i]) ? 1 : -1;
  }
  return 0;
}

}  // namespace game
