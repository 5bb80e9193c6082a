/*
 * Implements checked indexing, text output, distance and division for the integer vector.
 */
#include "engine/math/vector2_int.h"

#include "engine/core/exceptions.h"

namespace engine {

int& Vector2Int::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw IndexOutOfRangeException("Invalid Vector2Int index addressed: " + std::to_string(index) + "!");
  }
}

int Vector2Int::operator[](int index) const { return const_cast<Vector2Int&>(*this)[index]; }

std::string Vector2Int::ToString() const {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

float Vector2Int::Distance(const Vector2Int& a, const Vector2Int& b) {
  // One operand is widened before subtracting, so coordinates at opposite ends of the int range
  // cannot overflow.
  double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

Vector2Int operator/(const Vector2Int& a, int d) {
  // Integer division by zero is undefined behaviour in C++, so it is turned into an exception
  // first.
  if (d == 0) throw ArgumentException("Attempted to divide by zero.");
  return {a.x / d, a.y / d};
}

}  // namespace engine
