/*
 * Implements the 2D vector operations that need square roots, trigonometry, formatting or several
 * steps. Lengths are measured in float with the root taken in double, and near-zero lengths are
 * caught before they are divided by. SmoothDamp is the one operation that carries state from call
 * to call, through the velocity its caller passes in.
 */
#include "engine/math/vector2.h"

#include "engine/core/exceptions.h"
#include "engine/math/float_format.h"

namespace engine {

float& Vector2::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw IndexOutOfRangeException("Invalid Vector2 index!");
  }
}

float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

Vector2 Vector2::normalized() const {
  float mag = magnitude();
  if (mag > kEpsilon) return *this / mag;
  return zero();
}

std::string Vector2::ToString() const { return ToString("F2"); }

std::string Vector2::ToString(std::string_view format) const {
  format = FormatOr(format, "F2");
  return "(" + FormatFloat(x, format) + ", " + FormatFloat(y, format) + ")";
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
  Vector2 to = target - current;
  float sqDist = to.sqrMagnitude();
  // The zero test also prevents a division by zero below. A negative delta never counts as
  // arrival, so it pushes the point away from the target.
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  float dist = static_cast<float>(std::sqrt(static_cast<double>(sqDist)));
  // From (0, 0) towards (3, 4) with a delta of 2, dist is 5 and the result is (1.2, 1.6).
  return current + to / dist * maxDistanceDelta;
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
  // Mirrors correctly only for a unit normal. Direction (1, -1) on normal (0, 1) has dot -1, so
  // factor is 2 and the result is (1, 1).
  float factor = -2.0f * Dot(inNormal, inDirection);
  return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  float denominator =
      static_cast<float>(std::sqrt(static_cast<double>(from.sqrMagnitude() * to.sqrMagnitude())));
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
  float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return static_cast<float>(std::acos(static_cast<double>(dot))) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  float unsignedAngle = Angle(from, to);
  // The 2D cross product is positive when to lies counter-clockwise of from, as with (1, 0) and
  // (0, 1).
  float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
  return unsignedAngle * sign;
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
  float sqrMag = vector.sqrMagnitude();
  if (sqrMag > maxLength * maxLength) {
    float mag = static_cast<float>(std::sqrt(static_cast<double>(sqrMag)));
    return {vector.x / mag * maxLength, vector.y / mag * maxLength};
  }
  return vector;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 const& targetIn,
                            Vector2& currentVelocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
  Vector2 target = targetIn;
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector2 change = current - target;
  Vector2 originalTo = target;
  // With the default infinite maxSpeed this limit is infinite too, so the offset is not shortened.
  float maxChange = maxSpeed * smoothTime;
  float maxChangeSq = maxChange * maxChange;
  float sqrMag = change.sqrMagnitude();
  if (sqrMag > maxChangeSq) {
    float mag = static_cast<float>(std::sqrt(static_cast<double>(sqrMag)));
    change = change / mag * maxChange;
  }
  // When the offset was shortened, this is a nearer, temporary target; originalTo keeps the real
  // one for the overshoot test.
  target = current - change;

  // temp must be computed from the old velocity before the next line replaces it. A deltaTime of 0
  // makes temp 0 and exp 1, leaving the velocity unchanged.
  Vector2 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  Vector2 output = target + (change + temp) * exp;

  // Past the target: stop on it (the engine's velocity here is exactly zero).
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    currentVelocity = zero();
  }
  return output;
}

}  // namespace engine
