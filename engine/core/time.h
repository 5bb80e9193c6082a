#pragma once
// Engine time: double inside, float outside, scaled and unscaled.
namespace engine {

class Time {
 public:
  static float time();
  static float unscaledTime();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void set_fixedDeltaTime(float v);
  static float fixedTime();
  static float fixedUnscaledTime();
  static float timeScale();
  static void set_timeScale(float v);
  static float maximumDeltaTime();
  static void set_maximumDeltaTime(float v);
  static int frameCount();
  static float realtimeSinceStartup();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static double realtimeSinceStartupAsDouble();
  static bool inFixedTimeStep();
};

// The frame loop's view of time; only the loop and tests write it.
struct TimeState {
  double time = 0, unscaledTime = 0, deltaTime = 0, unscaledDeltaTime = 0;
  double fixedTime = 0, fixedUnscaledTime = 0;
  double fixedDeltaTime = 0.02, maximumDeltaTime = 1.0 / 3.0;
  double timeScale = 1.0;
  double realtime = 0;
  int frameCount = 0;
  bool inFixedStep = false;

  static TimeState& Get();
  static void Reset();
};

}  // namespace engine
