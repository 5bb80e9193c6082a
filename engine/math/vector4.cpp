/*
 * Implements the four-float vector's indexing, normalising, formatting, interpolation, stepping
 * and projection. All four components are treated alike, so w counts in lengths and distances just
 * as x, y and z do.
 */
#include "engine/math/vector4.h"

#include "engine/core/exceptions.h"
#include "engine/math/float_format.h"

namespace engine {

float& Vector4::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw IndexOutOfRangeException("Invalid Vector4 index!");
  }
}

float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

// Dividing by a tiny length would blow up rounding noise, so such vectors give zero; Normalize()
// takes its result from here.
Vector4 Vector4::normalized() const {
  float mag = magnitude();
  if (mag > kEpsilon) return *this / mag;
  return zero();
}

std::string Vector4::ToString() const { return ToString("F2"); }

std::string Vector4::ToString(std::string_view format) const {
  format = FormatOr(format, "F2");
  return "(" + FormatFloat(x, format) + ", " + FormatFloat(y, format) + ", " +
         FormatFloat(z, format) + ", " + FormatFloat(w, format) + ")";
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
          a.w + (b.w - a.w) * t};
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target,
                             float maxDistanceDelta) {
  Vector4 to = target - current;
  float sqDist = to.sqrMagnitude();
  // Equal points return early to avoid 0/0, and a negative delta skips the reach test because its
  // square would look positive.
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  float dist = static_cast<float>(std::sqrt(static_cast<double>(sqDist)));
  return current + to / dist * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
  float sqr = Dot(b, b);
  if (sqr < Mathf::Epsilon) return zero();
  // Dividing by b's squared length means b need not be unit length; the check above keeps that
  // divisor from being near zero.
  return b * (Dot(a, b) / sqr);
}

}  // namespace engine
