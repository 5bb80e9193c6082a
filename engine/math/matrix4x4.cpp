/*
 * Implements 4x4 float matrix access, inversion, extraction of scale and rotation, point
 * transforms, text output, projection builders and products. A table of member pointers maps row +
 * 4 * column to a field, and both the checked operators and the unchecked Get go through it.
 * determinant and inverse share one double-precision expansion, while rotation relies on the sign
 * convention set by lossyScale. TRS builds on Rotate, and LookAt on TRS. Builders that start from
 * a default matrix depend on it being all zeros and fill in just the other entries.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

#include "engine/core/exceptions.h"
#include "engine/math/float_format.h"

namespace engine {

namespace {

using Field = float Matrix4x4::*;
// Column-major, so kFields[row + 4 * column].
constexpr Field kFields[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

void CheckIndex(int index, int count, const char* what) {
  if (index < 0 || index >= count) throw IndexOutOfRangeException(what);
}

float Get(const Matrix4x4& m, int r, int c) { return m.*kFields[r + 4 * c]; }

}  // namespace

float& Matrix4x4::operator[](int index) {
  CheckIndex(index, 16, "Invalid matrix index!");
  // The reference is to the field itself, so m[6] = v writes m21, as 6 = 2 + 4 * 1.
  return this->*kFields[index];
}

float Matrix4x4::operator[](int index) const {
  CheckIndex(index, 16, "Invalid matrix index!");
  return this->*kFields[index];
}

float& Matrix4x4::operator()(int row, int column) {
  // Row and column are checked apart because a combined check would let (5, 0) through as index 5,
  // which is m11.
  CheckIndex(row, 4, "Invalid matrix index!");
  CheckIndex(column, 4, "Invalid matrix index!");
  return this->*kFields[row + 4 * column];
}

float Matrix4x4::operator()(int row, int column) const {
  CheckIndex(row, 4, "Invalid matrix index!");
  CheckIndex(column, 4, "Invalid matrix index!");
  return this->*kFields[row + 4 * column];
}

Vector4 Matrix4x4::GetColumn(int index) const {
  CheckIndex(index, 4, "Invalid column index!");
  return {Get(*this, 0, index), Get(*this, 1, index), Get(*this, 2, index), Get(*this, 3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
  CheckIndex(index, 4, "Invalid row index!");
  return {Get(*this, index, 0), Get(*this, index, 1), Get(*this, index, 2), Get(*this, index, 3)};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  CheckIndex(index, 4, "Invalid column index!");
  (*this)(0, index) = column.x;
  (*this)(1, index) = column.y;
  (*this)(2, index) = column.z;
  (*this)(3, index) = column.w;
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  CheckIndex(index, 4, "Invalid row index!");
  (*this)(index, 0) = row.x;
  (*this)(index, 1) = row.y;
  (*this)(index, 2) = row.z;
  (*this)(index, 3) = row.w;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t(r, c) = Get(*this, c, r);
  return t;
}

namespace {

// Cofactor expansion in double; returns the determinant and fills the adjugate.
double Adjugate(const Matrix4x4& mat, double adj[4][4]) {
  double m[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = Get(mat, r, c);
  // s0 to s5 are the 2x2 determinants of the top two rows and c0 to c5 those of the bottom two,
  // each over one pair of columns. An s and a c whose numbers add up to 5 cover all four columns:
  // s0 uses columns 0 and 1, c5 uses 2 and 3.
  double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  double s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
  double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
  double s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
  double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
  double s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
  double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
  double c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
  double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
  double c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
  double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
  double c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
  // determinant passes null to skip these entries. They are already transposed cofactors, so
  // inverse divides by the determinant without transposing again.
  if (adj) {
    adj[0][0] = m[1][1] * c5 - m[1][2] * c4 + m[1][3] * c3;
    adj[0][1] = -m[0][1] * c5 + m[0][2] * c4 - m[0][3] * c3;
    adj[0][2] = m[3][1] * s5 - m[3][2] * s4 + m[3][3] * s3;
    adj[0][3] = -m[2][1] * s5 + m[2][2] * s4 - m[2][3] * s3;
    adj[1][0] = -m[1][0] * c5 + m[1][2] * c2 - m[1][3] * c1;
    adj[1][1] = m[0][0] * c5 - m[0][2] * c2 + m[0][3] * c1;
    adj[1][2] = -m[3][0] * s5 + m[3][2] * s2 - m[3][3] * s1;
    adj[1][3] = m[2][0] * s5 - m[2][2] * s2 + m[2][3] * s1;
    adj[2][0] = m[1][0] * c4 - m[1][1] * c2 + m[1][3] * c0;
    adj[2][1] = -m[0][0] * c4 + m[0][1] * c2 - m[0][3] * c0;
    adj[2][2] = m[3][0] * s4 - m[3][1] * s2 + m[3][3] * s0;
    adj[2][3] = -m[2][0] * s4 + m[2][1] * s2 - m[2][3] * s0;
    adj[3][0] = -m[1][0] * c3 + m[1][1] * c1 - m[1][2] * c0;
    adj[3][1] = m[0][0] * c3 - m[0][1] * c1 + m[0][2] * c0;
    adj[3][2] = -m[3][0] * s3 + m[3][1] * s1 - m[3][2] * s0;
    adj[3][3] = m[2][0] * s3 - m[2][1] * s1 + m[2][2] * s0;
  }
  return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(Adjugate(*this, nullptr)); }

Matrix4x4 Matrix4x4::inverse() const {
  double adj[4][4];
  double det = Adjugate(*this, adj);
  // Only an exact zero counts as singular; a tiny determinant is still divided by. An infinite or
  // NaN determinant also gives the zero matrix.
  if (det == 0.0 || !std::isfinite(det)) return zero();
  Matrix4x4 inv;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) inv(r, c) = static_cast<float>(adj[r][c] / det);
  return inv;
}

bool Matrix4x4::isIdentity() const {
  // Indices 0, 5, 10 and 15 are the diagonal. The comparison is exact, unlike operator==.
  for (int i = 0; i < 16; ++i)
    if ((*this)[i] != ((i % 5) == 0 ? 1.0f : 0.0f)) return false;
  return true;
}

Vector3 Matrix4x4::lossyScale() const {
  Vector3 c0{m00, m10, m20}, c1{m01, m11, m21}, c2{m02, m12, m22};
  Vector3 s{c0.magnitude(), c1.magnitude(), c2.magnitude()};
  // A negative triple product means the axes are mirrored. The lengths cannot tell which axis was
  // flipped, so x takes the sign: Scale of (1, -2, 3) reports (-1, 2, 3).
  if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f) s.x = -s.x;
  return s;
}

Quaternion Matrix4x4::rotation() const {
  Vector3 s = lossyScale();
  // A flattened axis has no direction to recover, and dividing by its zero length would give NaN.
  if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return Quaternion::identity();
  // Dividing by the signed x scale turns a mirrored x axis back, so the three axes form an
  // unmirrored basis.
  Vector3 r = Vector3{m00, m10, m20} / s.x;
  Vector3 u = Vector3{m01, m11, m21} / s.y;
  Vector3 f = Vector3{m02, m12, m22} / s.z;
  return detail::QuaternionFromBasis(r, u, f);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  Vector3 res{m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
              m20 * p.x + m21 * p.y + m22 * p.z + m23};
  // For a Perspective matrix w is -p.z, so a point at z = -5 is divided by 5. w must not be zero.
  float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
  w = 1.0f / w;
  return res * w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
          m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
          m20 * v.x + m21 * v.y + m22 * v.z};
}

std::string Matrix4x4::ToString() const { return ToString("F5"); }

std::string Matrix4x4::ToString(std::string_view format) const {
  format = FormatOr(format, "F5");
  std::string out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      out += FormatFloat(Get(*this, r, c), format);
      out += c < 3 ? '\t' : '\n';
    }
  }
  return out;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  // Expects a unit quaternion, as nothing normalises it here. A quarter turn about z, q = (0, 0,
  // 0.707, 0.707), has zz and wz close to 1, so m10 is about 1 and m01 about -1: x turns to y.
  float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
  float xx = q.x * x, yy = q.y * y, zz = q.z * z;
  float xy = q.x * y, xz = q.x * z, yz = q.y * z;
  float wx = q.w * x, wy = q.w * y, wz = q.w * z;
  Matrix4x4 m;
  m.m00 = 1.0f - (yy + zz); m.m10 = xy + wz;          m.m20 = xz - wy;
  m.m01 = xy - wz;          m.m11 = 1.0f - (xx + zz); m.m21 = yz + wx;
  m.m02 = xz + wy;          m.m12 = yz - wx;          m.m22 = 1.0f - (xx + yy);
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
  Matrix4x4 m = Rotate(q);
  // Scaling the columns applies the scale before the rotation; scaling the rows would apply it
  // after.
  m.m00 *= s.x; m.m10 *= s.x; m.m20 *= s.x;
  m.m01 *= s.y; m.m11 *= s.y; m.m21 *= s.y;
  m.m02 *= s.z; m.m12 *= s.z; m.m22 *= s.z;
  m.m03 = pos.x; m.m13 = pos.y; m.m23 = pos.z;
  return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 m = identity();
  m.m03 = v.x;
  m.m13 = v.y;
  m.m23 = v.z;
  return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  Matrix4x4 m;
  m.m00 = v.x;
  m.m11 = v.y;
  m.m22 = v.z;
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 m = identity();
  // left maps to -1 and right to 1: bounds 0 and 10 give m00 = 0.2 and m03 = -1. Opposite bounds
  // must differ.
  m.m00 = 2.0f / (right - left);
  m.m11 = 2.0f / (top - bottom);
  m.m22 = -2.0f / (zFar - zNear);
  m.m03 = -(right + left) / (right - left);
  m.m13 = -(top + bottom) / (top - bottom);
  m.m23 = -(zFar + zNear) / (zFar - zNear);
  return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  // Dividing by 360 both halves the angle and converts degrees to radians: fov 90 gives the
  // tangent of 45 degrees, so cot is 1.
  double cot = 1.0 / std::tan(static_cast<double>(fov) * 3.14159265358979323846 / 360.0);
  float depth = zNear - zFar;
  Matrix4x4 m;
  m.m00 = static_cast<float>(cot / aspect);
  m.m11 = static_cast<float>(cot);
  // depth is negative when zFar > zNear. A point at z = -zNear gets clip z -zNear and w zNear, so
  // it lands at -1; z = -zFar lands at 1.
  m.m22 = (zFar + zNear) / depth;
  m.m23 = 2.0f * zFar * zNear / depth;
  m.m32 = -1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Frustum(float left, float right, float bottom, float top, float zNear,
                             float zFar) {
  Matrix4x4 m;
  m.m00 = 2.0f * zNear / (right - left);
  // m02 and m12 shift an off-centre window and vanish for symmetric bounds, which are measured on
  // the near plane.
  m.m02 = (right + left) / (right - left);
  m.m11 = 2.0f * zNear / (top - bottom);
  m.m12 = (top + bottom) / (top - bottom);
  m.m22 = -(zFar + zNear) / (zFar - zNear);
  m.m23 = -2.0f * zFar * zNear / (zFar - zNear);
  m.m32 = -1.0f;
  return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  Vector3 dir = to - from;
  // Coincident points keep the identity orientation, quietly.
  Quaternion q = dir.magnitude() > Vector3::kEpsilon ? Quaternion::LookRotation(dir, up)
                                                     : Quaternion::identity();
  return TRS(from, q, Vector3::one());
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  // Applied to a column vector, the product lets b act first and a second.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r(row, col) = Get(a, row, 0) * Get(b, 0, col) + Get(a, row, 1) * Get(b, 1, col) +
                    Get(a, row, 2) * Get(b, 2, col) + Get(a, row, 3) * Get(b, 3, col);
  return r;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
  // v.w scales the translation, so 1 moves a point and 0 leaves a direction unmoved; no division
  // by w follows.
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
          m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
          m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int c = 0; c < 4; ++c)
    if (a.GetColumn(c) != b.GetColumn(c)) return false;
  return true;
}

}  // namespace engine
