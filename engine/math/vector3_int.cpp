/*
 * Implements the integer vector's checked indexing, text form, distance and division, throwing on
 * a bad index or a zero divisor.
 */
#include "engine/math/vector3_int.h"

#include "engine/core/exceptions.h"

namespace engine {

int& Vector3Int::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw IndexOutOfRangeException("Invalid Vector3Int index addressed: " + std::to_string(index) + "!");
  }
}

int Vector3Int::operator[](int index) const { return const_cast<Vector3Int&>(*this)[index]; }

std::string Vector3Int::ToString() const {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

float Vector3Int::Distance(const Vector3Int& a, const Vector3Int& b) {
  // Widened before subtracting, so components far apart cannot overflow int.
  double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y,
         dz = static_cast<double>(a.z) - b.z;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// Checked up front because integer division by zero is undefined. (-7, 7, 0) / 2 gives (-3, 3, 0).
Vector3Int operator/(const Vector3Int& a, int d) {
  if (d == 0) throw ArgumentException("Attempted to divide by zero.");
  return {a.x / d, a.y / d, a.z / d};
}

}  // namespace engine
