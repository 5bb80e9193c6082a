/*
 * Implements the heavier vector arithmetic: normalising, interpolating, stepping or turning
 * towards a target, projecting and smoothing. Results come back by value, except that
 * OrthoNormalize rewrites its arguments and SmoothDamp also updates the caller's velocity. The two
 * arc methods, SlerpUnclamped and RotateTowards, split vectors into unit directions and lengths,
 * then share RotateInPlane. AnyPerpendicular supplies a direction where the input determines none.
 * Vectors too short to have a direction branch off before the divisions that need one.
 */
#include "engine/math/vector3.h"

#include <algorithm>

#include "engine/core/exceptions.h"
#include "engine/math/float_format.h"

namespace engine {

namespace {

// The same double-precision root as magnitude(), for callers that already hold a squared length.
float SqrtF(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }

// Any unit vector perpendicular to n (n is unit length).
Vector3 AnyPerpendicular(const Vector3& n) {
  // The helper axis must not be nearly parallel to n, or the cross product would vanish. Below 0.9
  // the product with right() is longer than 0.43; otherwise n.y is at most about 0.44 and up()
  // works. For n = (0, 0, 1) the result is (0, 1, 0).
  Vector3 axis = Mathf::Abs(n.x) < 0.9f ? Vector3::right() : Vector3::up();
  return Vector3::Normalize(Vector3::Cross(n, axis));
}

// Rotates unit vector a towards unit vector b (not parallel) by angle radians in their plane.
Vector3 RotateInPlane(const Vector3& a, const Vector3& b, float dot, double angle) {
  // Removing a's share of b leaves the part perpendicular to a, so a and perp span the plane:
  // angle 0 gives a, and acos(dot) gives b. For opposite vectors that part is about zero and no
  // plane is defined, hence the arbitrary perpendicular.
  Vector3 perp = b - a * dot;
  float perpLen = perp.magnitude();
  perp = perpLen > 1e-6f ? perp / perpLen : AnyPerpendicular(a);
  float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
  return a * c + perp * s;
}

}  // namespace

float& Vector3::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw IndexOutOfRangeException("Invalid Vector3 index!");
  }
}

// Reuses the bounds check above; nothing is written through the cast, and the result is a copy.
float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

std::string Vector3::ToString() const { return ToString("F2"); }

std::string Vector3::ToString(std::string_view format) const {
  format = FormatOr(format, "F2");
  return "(" + FormatFloat(x, format) + ", " + FormatFloat(y, format) + ", " +
         FormatFloat(z, format) + ")";
}

// Returns exactly zero for a vector too short to have a direction, which OrthoNormalize relies on
// to choose its fallbacks. A NaN magnitude fails the comparison and gives zero too.
Vector3 Vector3::Normalize(const Vector3& value) {
  float mag = value.magnitude();
  if (mag > kEpsilon) return value / mag;
  return zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// At t = 1 rounding can miss b when the sizes differ greatly: from 1e8 to 1 the float difference
// is -1e8, so the result is 0.
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// For a = (1, 0, 0), b = (0, 2, 0) and t = 0.5, the length is 1.5 and the turn 45 degrees, giving
// about (1.06, 1.06, 0). A zero-length input has no direction and nearly parallel ones no stable
// plane, so both cases fall back to a straight line.
Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  float lenA = a.magnitude(), lenB = b.magnitude();
  if (lenA < kEpsilon || lenB < kEpsilon) return LerpUnclamped(a, b, t);
  Vector3 dirA = a / lenA, dirB = b / lenB;
  float len = lenA + (lenB - lenA) * t;
  // Rounding can push the dot of two unit vectors just past 1, where acos returns NaN.
  float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
  if (dot > 1.0f - 1e-6f) return LerpUnclamped(a, b, t);
  double angle = std::acos(static_cast<double>(dot)) * static_cast<double>(t);
  return RotateInPlane(dirA, dirB, dot, angle) * len;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
  Vector3 to = target - current;
  float sqDist = to.sqrMagnitude();
  // The zero test prevents 0/0 below. The sign test is needed because squaring hides it: a delta
  // of -10 must move away, not count as reaching a target 5 units off. From the origin to (3, 4,
  // 0) with delta 2, the step is (1.2, 1.6, 0).
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  float dist = SqrtF(sqDist);
  return {current.x + to.x / dist * maxDistanceDelta, current.y + to.y / dist * maxDistanceDelta,
          current.z + to.z / dist * maxDistanceDelta};
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target,
                               float maxRadiansDelta, float maxMagnitudeDelta) {
  float lenA = current.magnitude(), lenB = target.magnitude();
  // Without a direction on both sides there is no angle to turn through, so only the magnitude
  // limit applies.
  if (lenA < kEpsilon || lenB < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
  Vector3 dirA = current / lenA, dirB = target / lenB;
  float len = Mathf::MoveTowards(lenA, lenB, maxMagnitudeDelta);
  float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
  if (dot > 1.0f - 1e-6f) return dirB * len;
  double angle = std::acos(static_cast<double>(dot));
  // With 90 degrees between the vectors, a limit of 0.5 turns 0.5 radians, while -2 is held at
  // 1.571 - 3.142 = -1.571, which points exactly away from the target.
  double step = std::min(angle, static_cast<double>(maxRadiansDelta));
  // A negative delta turns away, at most to the opposite direction.
  step = std::max(step, angle - 3.14159265358979323846);
  return RotateInPlane(dirA, dirB, dot, step) * len;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  // One root covers both lengths, since the product of the squares is the square of the product.
  // For (1, 0, 0) and (0, 2, 0) it is 2, the dot is 0 and the angle 90.
  float denominator = SqrtF(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return static_cast<float>(std::acos(static_cast<double>(dot))) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float unsignedAngle = Angle(from, to);
  // From right() to up() the cross product is (0, 0, 1), so forward() as axis gives +90 and back()
  // gives -90. The axis need not be unit length.
  Vector3 c = Cross(from, to);
  float sign = Mathf::Sign(axis.x * c.x + axis.y * c.y + axis.z * c.z);
  return unsignedAngle * sign;
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
  float sqrMag = vector.sqrMagnitude();
  if (sqrMag > maxLength * maxLength) {
    float mag = SqrtF(sqrMag);
    return {vector.x / mag * maxLength, vector.y / mag * maxLength, vector.z / mag * maxLength};
  }
  return vector;
}

// Dividing by the squared length lets onNormal have other lengths than 1: (3, 4, 0) onto (2, 0, 0)
// is 2 * 6 / 4 = 3, so (3, 0, 0).
Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
  float sqrMag = Dot(onNormal, onNormal);
  if (sqrMag < Mathf::Epsilon) return zero();
  float dot = Dot(vector, onNormal);
  return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
  float sqrMag = Dot(planeNormal, planeNormal);
  if (sqrMag < Mathf::Epsilon) return vector;
  float dot = Dot(vector, planeNormal);
  return {vector.x - planeNormal.x * dot / sqrMag, vector.y - planeNormal.y * dot / sqrMag,
          vector.z - planeNormal.z * dot / sqrMag};
}

// Unlike Project, this does not divide by the normal's squared length, so inNormal must be unit
// length. Direction (1, -1, 0) on normal (0, 1, 0) has factor 2 and becomes (1, 1, 0).
Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
  float factor = -2.0f * Dot(inNormal, inDirection);
  return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
          factor * inNormal.z + inDirection.z};
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  // The normal has to be unit length before the tangent's share along it is subtracted. A zero
  // normal becomes forward(), and a tangent parallel to the normal is replaced by an arbitrary
  // perpendicular.
  normal = Normalize(normal);
  if (normal == zero()) normal = forward();
  tangent = Normalize(tangent - normal * Dot(normal, tangent));
  if (tangent == zero()) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
  OrthoNormalize(normal, tangent);
  // The binormal keeps the side it was given on; the cross product is used only when nothing is
  // left of it, and is already unit length.
  binormal = binormal - normal * Dot(normal, binormal) - tangent * Dot(tangent, binormal);
  binormal = Normalize(binormal);
  if (binormal == zero()) binormal = Cross(normal, tangent);
}

// Advances a critically damped spring by one time step. The caller keeps currentVelocity between
// calls, as it carries the motion on. A deltaTime of 0 returns current and leaves the velocity
// unchanged.
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& targetIn,
                            Vector3& currentVelocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
  Vector3 target = targetIn;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x without calling exp: for x = 1 it gives 1 / 2.715 = 0.3683 against 0.3679.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector3 change = current - target;
  // Kept because the speed limit below may pull target closer, while the overshoot test needs the
  // real one.
  Vector3 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  float maxChangeSq = maxChange * maxChange;
  float sqrMag = change.sqrMagnitude();
  // With the default infinite maxSpeed this is false for finite input, so no limit applies.
  if (sqrMag > maxChangeSq) {
    float mag = SqrtF(sqrMag);
    change = change / mag * maxChange;
  }
  target = current - change;

  Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  Vector3 output = target + (change + temp) * exp;

  // Past the target: stop on it (the engine's velocity here is exactly zero).
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    currentVelocity = zero();
  }
  return output;
}

}  // namespace engine
