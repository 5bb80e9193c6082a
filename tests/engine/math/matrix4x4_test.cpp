/*
 * Checks Matrix4x4 from storage layout up to transforms and projections. Vectors are columns on
 * the right, so in a product the rightmost matrix acts first, and the bulk of the tests check a
 * matrix by applying it to known points or by multiplying it with its inverse. Layout comes first
 * because the other constructions depend on rows and columns not being swapped.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include "support/expect_math.h"

#include "engine/core/exceptions.h"

namespace engine {
namespace {

void ExpectNearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tol) << "index " << i;
}

// A matrix with every entry distinct.
Matrix4x4 Numbered() {
  // The tens digit is the row and the units digit the column, so a swapped index shows in the
  // value: row 2, column 3 holds 23.
  Matrix4x4 m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m(r, c) = static_cast<float>(10 * r + c);
  return m;
}

TEST(Matrix4x4Test, IndexIsRowPlusFourTimesColumn) {
  Matrix4x4 m = Numbered();
  EXPECT_EQ(m.m10, 10.0f);
  EXPECT_EQ(m[1], m.m10);
  EXPECT_EQ(m[4], m.m01);
  // 14 is row 2 plus 4 times column 3.
  EXPECT_EQ(m[14], m.m23);
  EXPECT_EQ(m(2, 3), m.m23);
  m[7] = -1.0f;
  EXPECT_EQ(m.m31, -1.0f);
  EXPECT_EQ(m.GetColumn(1).y, m.m11);
  // Index 7 is row 3, column 1, so the write made through the flat index shows up as the second
  // entry of that row.
  EXPECT_EQ(m.GetRow(3).y, -1.0f);
  m.SetRow(0, {1, 2, 3, 4});
  EXPECT_EQ(m.m03, 4.0f);
  m.SetColumn(2, {5, 6, 7, 8});
  EXPECT_EQ(m.m32, 8.0f);
  EXPECT_EQ(m.transpose().m23, m.m32);
  EXPECT_THROW(m[16], IndexOutOfRangeException);
  EXPECT_THROW(m(0, 4), IndexOutOfRangeException);
  EXPECT_THROW(m.GetColumn(-1), IndexOutOfRangeException);
  EXPECT_EQ(Matrix4x4().m00, 0.0f);  // default is zero, as in the engine
}

TEST(Matrix4x4Test, TrsTransformsAndDecomposes) {
  Vector3 pos(1, -2, 3), scale(2, 3, 0.5f);
  Quaternion rot = Quaternion::Euler(20, 130, -40);
  Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
  Vector3 p(0.5f, -1, 2);
  // The point is scaled first, then rotated, then moved; another order would give a different
  // result with this uneven scale.
  ExpectNear(m.MultiplyPoint3x4(p), rot * Vector3::Scale(p, scale) + pos, 1e-4f);
  ExpectNear(m.MultiplyPoint(p), m.MultiplyPoint3x4(p), 1e-4f);
  // A vector is a direction, so the translation is left out.
  ExpectNear(m.MultiplyVector(p), rot * Vector3::Scale(p, scale), 1e-4f);
  ExpectNear(m.GetPosition(), pos, 1e-4f);
  ExpectNear(m.lossyScale(), scale, 1e-4f);
  // q and -q are the same rotation, and decomposition may return either one.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(m.rotation(), rot)), 1.0f, 1e-5f);
  ExpectNearMatrix(Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale), m);
  // Rotation and translation do not change volume, so only the scale factors count.
  EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);  // 2 * 3 * 0.5

  // A mirrored matrix reports the flip in x and still rebuilds.
  Matrix4x4 mirrored = Matrix4x4::TRS(pos, rot, {-1, 1, 1});
  // A mirror on one axis can be written as a mirror on another plus a rotation, so the original
  // axis cannot be recovered. Scale and rotation must therefore be used as a pair.
  ExpectNear(mirrored.lossyScale(), {-1, 1, 1}, 1e-4f);
  ExpectNearMatrix(Matrix4x4::TRS(pos, mirrored.rotation(), mirrored.lossyScale()), mirrored);
}

TEST(Matrix4x4Test, InverseUndoes) {
  Matrix4x4 trs = Matrix4x4::TRS({4, 5, 6}, Quaternion::Euler(10, 20, 30), {1, 2, 3});
  ExpectNearMatrix(trs * trs.inverse(), Matrix4x4::identity());
  Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  // A projection's bottom row is not 0, 0, 0, 1, so this needs a full inverse and not the shortcut
  // for affine matrices.
  ExpectNearMatrix(proj.inverse() * proj, Matrix4x4::identity(), 1e-4f);
  Matrix4x4 dense = Numbered();
  // These edits break the even spacing of the rows, which would otherwise leave nothing to invert.
  dense.m00 = 5;
  dense.m33 = -7;
  dense.m12 = 40;
  ExpectNearMatrix(dense * dense.inverse(), Matrix4x4::identity(), 1e-4f);
  EXPECT_EQ(Numbered().determinant(), 0.0f);  // rows in arithmetic progression
  // A matrix without an inverse yields all zeros instead of throwing, so callers must test for
  // that.
  EXPECT_TRUE(Numbered().inverse() == Matrix4x4::zero());
  EXPECT_TRUE(Matrix4x4::identity().isIdentity());
  EXPECT_FALSE(trs.isIdentity());
}

TEST(Matrix4x4Test, Projections) {
  Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, 1, 10);
  // Looking down -z: near maps to -1, far to +1 after the divide.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -10}).z, 1.0f, 1e-5f);
  // At distance 1 a 90 degree field of view reaches 1 up, and the aspect of 2 widens that to 2
  // sideways, so this point is a corner.
  EXPECT_NEAR(p.MultiplyPoint({2, 1, -1}).x, 1.0f, 1e-5f);  // fov 90, aspect 2
  EXPECT_NEAR(p.MultiplyPoint({2, 1, -1}).y, 1.0f, 1e-5f);
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 100);
  ExpectNear(o.MultiplyPoint({4, -2, -0.5f}), {1, -1, -1}, 1e-5f);
  ExpectNear(o.MultiplyPoint({-4, 2, -100}), {-1, 1, 1}, 1e-5f);
}

TEST(Matrix4x4Test, LookAtPointsZAtTarget) {
  Matrix4x4 m = Matrix4x4::LookAt({1, 1, 1}, {1, 1, 5}, Vector3::up());
  // The target is straight along +z, so no rotation is left and the result is a plain translation.
  ExpectNearMatrix(m, Matrix4x4::Translate({1, 1, 1}));
  Matrix4x4 side = Matrix4x4::LookAt({0, 0, 0}, {3, 0, 0}, Vector3::up());
  ExpectNear(side.MultiplyVector(Vector3::forward()), Vector3::right(), 1e-4f);
  // With eye and target equal there is no direction to face, yet the position must still come
  // through.
  ExpectNear(Matrix4x4::LookAt({2, 0, 0}, {2, 0, 0}, Vector3::up()).GetPosition(), {2, 0, 0}, 1e-4f);
}

TEST(Matrix4x4Test, MatrixTimesVector4AndToString) {
  Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
  // w decides whether translation applies: z becomes 1 + 3 = 4 with w at 1 and stays 1 with w at
  // 0.
  Vector4 point = m * Vector4(1, 1, 1, 1), dir = m * Vector4(1, 1, 1, 0);
  EXPECT_EQ(point.z, 4.0f);
  EXPECT_EQ(dir.z, 1.0f);
  EXPECT_EQ(Matrix4x4::identity().ToString(),
            "1.00000\t0.00000\t0.00000\t0.00000\n0.00000\t1.00000\t0.00000\t0.00000\n"
            "0.00000\t0.00000\t1.00000\t0.00000\n0.00000\t0.00000\t0.00000\t1.00000\n");
}

}  // namespace
}  // namespace engine
