/*
 * Drives offset as a coroutine with two timed ramps, one step per physics update.
 */
#include "game/player/landing_dip.h"

#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"

namespace game {

engine::IEnumerator LandingDip::RunDip() {
  using engine::Mathf;
  float t = 0.0f;
  // With a dipTime of 0 neither loop runs, so the division is not reached.
  while (t < dipTime) {
    offset = Mathf::Lerp(0.0f, dipDepth, Mathf::Clamp(t / dipTime, 0.0f, 1.0f));
    t += engine::Time::deltaTime();
    co_yield engine::WaitForFixedUpdate();
  }
  t = 0.0f;
  while (t < dipTime) {
    offset = Mathf::Lerp(dipDepth, 0.0f, Mathf::Clamp(t / dipTime, 0.0f, 1.0f));
    t += engine::Time::deltaTime();
    co_yield engine::WaitForFixedUpdate();
  }
  // The last ramp step stops short of zero, so the rest is cleared here.
  offset = 0.0f;
}

void LandingDip::Declare(engine::Declaration<LandingDip>& d) {
  d.Field("dipTime", &LandingDip::dipTime).Field("dipDepth", &LandingDip::dipDepth);
}

}  // namespace game
