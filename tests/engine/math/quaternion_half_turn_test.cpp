// Half a turn away, both ways round are equally short: the sign the caller gave the
// target decides, not the rounding of a dot product near zero.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/quaternion.h"

using namespace engine;

namespace {

TEST(QuaternionHalfTurnTest, RotateTowardsAHalfTurnGoesTheWayTheTargetWasBuilt) {
  for (float yaw = -180.0f; yaw < 180.0f; yaw += 7.3f) {
    for (float pitch : {0.0f, 25.0f}) {
      SCOPED_TRACE("yaw " + std::to_string(yaw) + " pitch " + std::to_string(pitch));
      const Quaternion from = Quaternion::Euler(pitch, yaw, 0);
      const Vector3 up = from * Vector3::up();
      for (float sign : {1.0f, -1.0f}) {
        const Quaternion to = Quaternion::AngleAxis(sign * 180.0f, up) * from;
        const Quaternion step = Quaternion::RotateTowards(from, to, 10.0f);
        float angle = 0;
        Vector3 axis;
        (step * Quaternion::Inverse(from)).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, 10.0f, 1e-2f);
        EXPECT_GT(Vector3::Dot(axis, up) * sign, 0.99f);
      }
    }
  }
}

}  // namespace
