/*
 * Compares vectors one component at a time with EXPECT_NEAR, so a mismatch is recorded and the
 * test goes on. The tolerance bounds each component separately, not the length of the difference.
 */
#pragma once
// Tolerant comparisons of maths values that print both sides on failure.
#include <gtest/gtest.h>

#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

inline void ExpectNear(const Vector3& got, const Vector3& want, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol) << got.ToString("F6") << " vs " << want.ToString("F6");
  EXPECT_NEAR(got.y, want.y, tol) << got.ToString("F6") << " vs " << want.ToString("F6");
  EXPECT_NEAR(got.z, want.z, tol) << got.ToString("F6") << " vs " << want.ToString("F6");
}

// The default tolerance is ten times looser than for Vector3.
inline void ExpectNear(const Vector4& got, const Vector4& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
  EXPECT_NEAR(got.w, want.w, tol);
}

}  // namespace engine
