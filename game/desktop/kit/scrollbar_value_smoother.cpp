/*
 * Eases a scrollbar while enabled: setting a target switches the component on and picks direction
 * and stop value, and each frame moves the bar and switches the component off once that value is
 * reached.
 */
#include "game/desktop/kit/scrollbar_value_smoother.h"

#include "engine/math/mathf.h"

using namespace engine;

namespace game {

void ScrollbarValueSmoother::Declare(Declaration<ScrollbarValueSmoother>& d) {
  d.Field("scrollbar", &ScrollbarValueSmoother::scrollbar)
      .Field("rate", &ScrollbarValueSmoother::rate)
      .Field("tolerance", &ScrollbarValueSmoother::tolerance)
      .Field("target", &ScrollbarValueSmoother::target)
      .Field("stopAt", &ScrollbarValueSmoother::stopAt)
      .Field("increasing", &ScrollbarValueSmoother::increasing)
      .Method("SetTarget", &ScrollbarValueSmoother::SetTarget)
      .Method("Stop", &ScrollbarValueSmoother::Stop);
}

ENGINE_REGISTER(ScrollbarValueSmoother)

void ScrollbarValueSmoother::SetTarget(float value) {
  set_enabled(true);
  target = value;
  // The stop value lies just short of the target on the side the bar comes from: with tolerance
  // 0.01, going from 0 to 1 stops at 0.99 and from 1 to 0 at 0.01.
  if (scrollbar->value() >= target) {
    increasing = false;
    stopAt = target + tolerance;
  } else {
    increasing = true;
    stopAt = target - tolerance;
  }
}

void ScrollbarValueSmoother::Stop() { set_enabled(false); }

void ScrollbarValueSmoother::Update() {
  Scrollbar& bar = *scrollbar;
  // The share is per frame, not per second: a rate of 0.01 leaves 99 percent of the distance, so 0
  // to 0.99 with target 1 takes about 459 frames.
  if (bar.value() != target) bar.set_value(Mathf::Lerp(bar.value(), target, Mathf::Clamp01(rate)));
  const float v = bar.value();
  if (increasing ? v >= stopAt : v <= stopAt) set_enabled(false);
}

}  // namespace game
