/*
 * Builds, converts, blends and applies rotations held as four floats. Most conversions and Slerp
 * work in double and drop to float only at the end, many through FromDoubles, which also rescales
 * the result to unit length. LookRotation normally goes through a matrix in FromBasisD, but shares
 * FromToD with FromToRotation when the up vector gives no usable side axis. The clamped blends
 * forward to the unclamped ones, and RotateTowards turns an angle limit into a Slerp fraction. No
 * state is kept between calls.
 */
#include "engine/math/quaternion.h"

#include <cmath>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/math/float_format.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

struct DVec {
  double x, y, z;
};
DVec ToD(const Vector3& v) { return {v.x, v.y, v.z}; }
double DotD(const DVec& a, const DVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
DVec CrossD(const DVec& a, const DVec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double LenD(const DVec& v) { return std::sqrt(DotD(v, v)); }
DVec ScaleD(const DVec& v, double s) { return {v.x * s, v.y * s, v.z * s}; }

// Callers may pass components of any common scale, since the division brings them to unit length.
// All zeros have no direction to keep, so they become the identity instead of NaN.
Quaternion FromDoubles(double x, double y, double z, double w) {
  double len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len == 0.0) return Quaternion::identity();
  return {static_cast<float>(x / len), static_cast<float>(y / len), static_cast<float>(z / len),
          static_cast<float>(w / len)};
}

// The three vectors are the matrix columns and must be orthonormal. In each branch s is four times
// one quaternion component, and the others come from sums or differences of mirrored entries
// divided by s. For the identity matrix the trace is 3, so s = sqrt(4) * 2 = 4 and w = 0.25 * 4 =
// 1.
Quaternion FromBasisD(const DVec& r, const DVec& u, const DVec& f) {
  double m00 = r.x, m10 = r.y, m20 = r.z;
  double m01 = u.x, m11 = u.y, m21 = u.z;
  double m02 = f.x, m12 = f.y, m22 = f.z;
  double trace = m00 + m11 + m22;
  if (trace > 0.0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    return FromDoubles((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s);
  }
  // With the trace at or below zero w may be near zero, so dividing by it would magnify rounding.
  // Picking the largest diagonal entry keeps the value under the root at about 1 or more. A half
  // turn about y has diagonal (-1, 1, -1) and takes the m11 branch with s = 4, giving y = 1.
  if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    return FromDoubles(0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
  }
  if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    return FromDoubles((m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s);
  }
  double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
  return FromDoubles((m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s);
}

// Unit vector perpendicular to unit vector n.
DVec AnyPerpendicularD(const DVec& n) {
  // Crossing n with an axis close to it would give a vector too short to rescale well. Switching
  // at 0.9 keeps the cross product at least about 0.43 long.
  DVec axis = std::fabs(n.x) < 0.9 ? DVec{1, 0, 0} : DVec{0, 1, 0};
  DVec c = CrossD(n, axis);
  return ScaleD(c, 1.0 / LenD(c));
}

// Both inputs must be unit length. The cross product and 1 + dot are the sine and cosine of half
// the angle times a common factor, which FromDoubles removes. From (1, 0, 0) to (0, 1, 0) gives
// (0, 0, 1, 1), which becomes (0, 0, 0.7071, 0.7071), a quarter turn about z.
Quaternion FromToD(const DVec& f, const DVec& t) {
  double d = DotD(f, t);
  // For opposite vectors the cross product and 1 + d both vanish, leaving no axis. Every
  // perpendicular axis is then equally good, and w = 0 makes it a half turn.
  if (1.0 + d < 1e-12) {
    DVec axis = AnyPerpendicularD(f);
    return FromDoubles(axis.x, axis.y, axis.z, 0.0);
  }
  DVec c = CrossD(f, t);
  return FromDoubles(c.x, c.y, c.z, 1.0 + d);
}

// Degrees wrapped into [0, 360), with no negative zero.
float WrapDegrees(double radians) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the 360 added to become 270.
  double d = std::fmod(radians * kRad2Deg, 360.0);
  if (d < 0.0) d += 360.0;
  float f = static_cast<float>(d);
  // A tiny negative angle such as -1e-9 becomes 359.999999999 in double, which rounds up to 360.0f
  // in the cast and would break the half-open range.
  if (f >= 360.0f) f = 0.0f;
  return f + 0.0f;
}

}  // namespace

Quaternion detail::QuaternionFromBasis(const Vector3& right, const Vector3& up,
                                       const Vector3& forward) {
  return FromBasisD(ToD(right), ToD(up), ToD(forward));
}

float& Quaternion::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw IndexOutOfRangeException("Invalid Quaternion index!");
  }
}

// The cast only lets the const overload reuse the index check; the element is returned by value,
// so nothing is written through it.
float Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

std::string Quaternion::ToString() const { return ToString("F5"); }

std::string Quaternion::ToString(std::string_view format) const {
  format = FormatOr(format, "F5");
  return "(" + FormatFloat(x, format) + ", " + FormatFloat(y, format) + ", " +
         FormatFloat(z, format) + ", " + FormatFloat(w, format) + ")";
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // A quaternion stores the sine and cosine of half the turn, hence the 0.5. Euler(90, 0, 0) gives
  // hx = 45 degrees and the result (0.7071, 0, 0, 0.7071).
  double hx = ex * kDeg2Rad * 0.5, hy = ey * kDeg2Rad * 0.5, hz = ez * kDeg2Rad * 0.5;
  double cx = std::cos(hx), sx = std::sin(hx);
  double cy = std::cos(hy), sy = std::sin(hy);
  double cz = std::cos(hz), sz = std::sin(hz);
  // qy * qx * qz expanded.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz),
          static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz),
          static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
  double len = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                         static_cast<double>(z) * z + static_cast<double>(w) * w);
  // A default constructed quaternion reaches this point with length 0 and would otherwise divide
  // by zero.
  if (len == 0.0) return Vector3::zero();
  double qx = x / len, qy = y / len, qz = z / len, qw = w / len;
  double m00 = 1 - 2 * (qy * qy + qz * qz), m02 = 2 * (qx * qz + qw * qy);
  double m10 = 2 * (qx * qy + qw * qz), m11 = 1 - 2 * (qx * qx + qz * qz);
  double m12 = 2 * (qy * qz - qw * qx);
  double m20 = 2 * (qx * qz - qw * qy), m22 = 1 - 2 * (qx * qx + qy * qy);

  // R = Ry * Rx * Rz, so m12 = -sin(x).
  double cosX = std::sqrt(m10 * m10 + m11 * m11);
  // cosX is never negative, so x comes out between -90 and 90 degrees before wrapping. Unlike
  // asin, atan2 stays accurate near the poles and accepts an m12 that rounding has pushed past 1.
  double ax = std::atan2(-m12, cosX);
  double ay;
  // m02 and m22 both carry the factor cosX, so near the poles their ratio is mostly rounding noise
  // and y has to come from other entries.
  if (cosX > 1e-5)
    ay = std::atan2(m02, m22);
  else
    ay = std::atan2(-m20, m00);  // looking straight up or down: z folds into y
  // z from what remains once x and y are undone, so the three always compose back to
  // this rotation even near the poles.
  double cb = std::cos(ay), sb = std::sin(ay), ca = std::cos(ax), sa = std::sin(ax);
  // Undoing y and then x on the first matrix column leaves (cos z, sin z, 0), whose first two
  // parts feed atan2. This depends on ax and ay being final already.
  double vx = cb * m00 - sb * m20, vy = m10, vz = sb * m00 + cb * m20;
  double ux = vx, uy = ca * vy + sa * vz;
  double az = std::atan2(uy, ux);
  return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  double qw = q.w;
  // Rounding in the float normalisation can leave w slightly outside -1..1, where acos returns
  // NaN.
  if (qw > 1.0) qw = 1.0;
  if (qw < -1.0) qw = -1.0;
  // The angle spans 0 to 360, not 180: a w of -0.7071 gives 270 degrees about the stored axis.
  angle = static_cast<float>(2.0 * std::acos(qw) * kRad2Deg);
  double s = std::sqrt(1.0 - qw * qw);
  // s is the length of the vector part, so near zero the axis is undefined. With w near -1 the
  // angle is left at about 360.
  if (s < 1e-6) {
    axis = Vector3::right();
    if (qw > 0) angle = 0.0f;
    return;
  }
  axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  DVec a = ToD(axis);
  double len = LenD(a);
  if (len < 0.000001) return identity();
  double half = angle * kDeg2Rad * 0.5;
  // Dividing the sine by the axis length accepts an axis of other than unit length. For 90 degrees
  // about (0, 2, 0), s = 0.7071 / 2 and y is again 0.7071.
  double s = std::sin(half) / len;
  return {static_cast<float>(a.x * s), static_cast<float>(a.y * s), static_cast<float>(a.z * s),
          static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  DVec f = ToD(forward);
  double fl = LenD(f);
  if (fl <= Vector3::kEpsilon) {
    Debug::Log("Look rotation viewing vector is zero");
    return identity();
  }
  f = ScaleD(f, 1.0 / fl);
  DVec up = ToD(upwards);
  DVec r = CrossD(up, f);
  // This length scales with the length of up, so the parallel test compares it with 1e-6 * ul and
  // depends only on the angle between the two vectors.
  double rl = LenD(r);
  double ul = LenD(up);
  // Up parallel to forward (or zero): the shortest turn from +z to forward.
  if (ul == 0.0 || rl <= 1e-6 * ul) return FromToD({0, 0, 1}, f);
  r = ScaleD(r, 1.0 / rl);
  // The caller's up need not be perpendicular to forward; this replaces it with one that is,
  // already unit length. Forward (1, 0, 0) with up (0, 1, 0) gives r = (0, 0, -1), u = (0, 1, 0)
  // and a quarter turn about y.
  DVec u = CrossD(f, r);
  return FromBasisD(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
  DVec f = ToD(fromDirection), t = ToD(toDirection);
  double fl = LenD(f), tl = LenD(t);
  if (fl < 1e-20 || tl < 1e-20) return identity();
  return FromToD(ScaleD(f, 1.0 / fl), ScaleD(t, 1.0 / tl));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  double dot = Dot(a, b);
  double bx = b.x, by = b.y, bz = b.z, bw = b.w;
  // Take the short way round. Half a turn away (dot near 0) both ways are equally short:
  // keep b as given, so the caller's sign of b, not rounding, picks the direction.
  if (dot < -kEpsilon) {
    dot = -dot;
    bx = -bx; by = -by; bz = -bz; bw = -bw;
  }
  double wa, wb;
  // For nearly equal inputs sin(theta) approaches zero, and rounding can lift dot above 1, where
  // acos gives NaN. Linear weights are close enough here, and FromDoubles restores unit length.
  if (dot > 0.9995) {
    wa = 1.0 - t;
    wb = t;
  } else {
    double theta = std::acos(dot);
    double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return FromDoubles(a.x * wa + bx * wb, a.y * wa + by * wb, a.z * wa + bz * wb,
                     a.w * wa + bw * wb);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // q and -q are the same rotation, so b is flipped into a's half of the sphere to blend along the
  // shorter arc.
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  Quaternion r{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
               a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t};
  return Normalize(r);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Besides avoiding a division by zero, this snaps to the target once Angle reports 0.
  if (angle == 0.0f) return to;
  // With 90 degrees between the two and a limit of 30, t is 1/3. Only the upper end is capped, so
  // a negative limit turns away from the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  // Because of this cut-off, angles below roughly 0.16 degrees are reported as exactly 0.
  if (dot > 1.0f - kEpsilon) return 0.0f;
  return static_cast<float>(std::acos(static_cast<double>(dot)) * 2.0 * kRad2Deg);
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  float mag = static_cast<float>(std::sqrt(static_cast<double>(Dot(q, q))));
  if (mag < Mathf::Epsilon) return identity();
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

// Expands the quaternion into matrix rows without normalising, so a length other than 1 distorts
// the result. A (0, 0, 0, 0) rotation makes every product zero and leaves the point unchanged.
Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
  float x = rotation.x * 2.0f, y = rotation.y * 2.0f, z = rotation.z * 2.0f;
  float xx = rotation.x * x, yy = rotation.y * y, zz = rotation.z * z;
  float xy = rotation.x * y, xz = rotation.x * z, yz = rotation.y * z;
  float wx = rotation.w * x, wy = rotation.w * y, wz = rotation.w * z;
  return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
          (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
          (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
}

}  // namespace engine
