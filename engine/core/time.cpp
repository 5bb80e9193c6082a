#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/exceptions.h"

namespace engine {

TimeState& TimeState::Get() {
  static TimeState state;
  return state;
}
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
float Time::unscaledDeltaTime() {
  return static_cast<float>(S().inFixedStep ? S().fixedDeltaTime : S().unscaledDeltaTime);
}
float Time::fixedDeltaTime() { return static_cast<float>(S().fixedDeltaTime); }
void Time::set_fixedDeltaTime(float v) {
  if (v <= 0) throw ArgumentException("fixedDeltaTime must be positive");
  S().fixedDeltaTime = v;
}
float Time::fixedTime() { return static_cast<float>(S().fixedTime); }
float Time::fixedUnscaledTime() { return static_cast<float>(S().fixedUnscaledTime); }
float Time::timeScale() { return static_cast<float>(S().timeScale); }
void Time::set_timeScale(float v) {
  if (v < 0) throw ArgumentException("Time.timeScale can't be negative");
  S().timeScale = v;
}
float Time::maximumDeltaTime() { return static_cast<float>(S().maximumDeltaTime); }
void Time::set_maximumDeltaTime(float v) { S().maximumDeltaTime = std::max(v, 0.0f); }
int Time::frameCount() { return S().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(S().realtime); }
double Time::timeAsDouble() { return S().inFixedStep ? S().fixedTime : S().time; }
double Time::unscaledTimeAsDouble() { return S().unscaledTime; }
double Time::realtimeSinceStartupAsDouble() { return S().realtime; }
bool Time::inFixedTimeStep() { return S().inFixedStep; }

}  // namespace engine
