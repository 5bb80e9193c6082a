/*
 * Answers the engine's time queries from one shared state, held in doubles and mostly handed out
 * as floats. During a fixed step, time() and deltaTime() read the fixed clock, so the same script
 * code works in both kinds of update. The setters refuse or adjust values that would break the
 * frame loop's limits; advancing the clocks is left to whoever writes the state.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/exceptions.h"

namespace engine {

TimeState& TimeState::Get() {
  static TimeState state;
  return state;
}
// Assigns defaults into the same object, so references from Get() stay valid.
void TimeState::Reset() { Get() = TimeState{}; }

namespace {
TimeState& S() { return TimeState::Get(); }
}  // namespace

float Time::time() { return static_cast<float>(S().inFixedStep ? S().fixedTime : S().time); }
float Time::unscaledTime() {
  return static_cast<float>(S().inFixedStep ? S().fixedUnscaledTime : S().unscaledTime);
}
float Time::deltaTime() {
  return static_cast<float>(S().inFixedStep ? S().fixedDeltaTime : S().deltaTime);
}
// Inside a fixed step: the step in unscaled seconds (the loop runs none at time scale 0).
float Time::unscaledDeltaTime() {
  const TimeState& s = S();
  // A fixed step of 0.02 at time scale 0.5 covers 0.04 unscaled seconds. The test for zero avoids
  // a division by zero.
  if (s.inFixedStep) return static_cast<float>(s.timeScale > 0 ? s.fixedDeltaTime / s.timeScale : s.fixedDeltaTime);
  return static_cast<float>(s.unscaledDeltaTime);
}
float Time::fixedDeltaTime() { return static_cast<float>(S().fixedDeltaTime); }
void Time::set_fixedDeltaTime(float v) {
  if (v <= 0) throw ArgumentException("fixedDeltaTime must be positive");
  S().fixedDeltaTime = v;
  // Keeps the maximum no smaller than the step: a step of 0.5 lifts the default third of a second
  // to 0.5. Shortening the step leaves the maximum alone.
  S().maximumDeltaTime = std::max(S().maximumDeltaTime, S().fixedDeltaTime);
}
float Time::fixedTime() { return static_cast<float>(S().fixedTime); }
float Time::fixedUnscaledTime() { return static_cast<float>(S().fixedUnscaledTime); }
float Time::timeScale() { return static_cast<float>(S().timeScale); }
void Time::set_timeScale(float v) {
  if (v < 0) throw ArgumentException("Time.timeScale can't be negative");
  S().timeScale = v;
}
float Time::maximumDeltaTime() { return static_cast<float>(S().maximumDeltaTime); }
// Bounds the scaled delta of a frame; never below the fixed step.
void Time::set_maximumDeltaTime(float v) {
  S().maximumDeltaTime = std::max(static_cast<double>(v), S().fixedDeltaTime);
}
int Time::frameCount() { return S().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(S().realtime); }
double Time::timeAsDouble() { return S().inFixedStep ? S().fixedTime : S().time; }
double Time::unscaledTimeAsDouble() { return S().unscaledTime; }
double Time::realtimeSinceStartupAsDouble() { return S().realtime; }
bool Time::inFixedTimeStep() { return S().inFixedStep; }

}  // namespace engine
