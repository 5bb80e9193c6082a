#pragma once
// The engine's global random generator: xorshift128 seeded the engine's way, with a fixed
// mapping from bits to ranges of our own so results never depend on the standard
// library. One global state, like the engine's; main thread only.
#include <cstdint>
#include <deque>
#include <type_traits>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Random {
 public:
  struct State {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  // The seed the state starts from before any InitState.
  static constexpr int kDefaultSeed = 0x2545F491;

  static void InitState(int seed);
  static State state();
  static void set_state(const State& s);

  // In [0, 1], both ends reachable.
  static float value();
  // max exclusive; min when min == max; for min > max a value in (max, min].
  static int Range(int minInclusive, int maxExclusive);
  // Both ends inclusive, either order.
  static float Range(float minInclusive, float maxInclusive);
  // A float argument mixed with an int picks the float range, as in the engine.
  template <class A, class B>
    requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
             (std::is_floating_point_v<A> || std::is_floating_point_v<B>) &&
             !(std::is_same_v<A, float> && std::is_same_v<B, float>))
  static float Range(A minInclusive, B maxInclusive) {
    return Range(static_cast<float>(minInclusive), static_cast<float>(maxInclusive));
  }

  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();
  // Not uniform over rotations (normalised from a cube), cheap.
  static Quaternion rotation();
  // Uniform over rotations.
  static Quaternion rotationUniform();

  // Hue, saturation, value and alpha each drawn linearly between their bounds.
  static Color ColorHSV();
  static Color ColorHSV(float hueMin, float hueMax);
  static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax);
  static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                        float valueMin, float valueMax);
  static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                        float valueMin, float valueMax, float alphaMin, float alphaMax);

  // The raw generator step and the fixed mappings, public so they can be checked.
  static uint32_t NextUInt();
  // Low 23 bits over 2^23 - 1: exactly 0 for bits 0 and exactly 1 for all ones.
  static float UnitFromBits(uint32_t bits);
  // The value drawn by Range(min, max) for these bits.
  static int RangeFromBits(uint32_t bits, int minInclusive, int maxExclusive);
};

// A scripted source for tests: while one exists, value() and both Range forms return its
// queued values in order (each kept within the call's bounds, as a real draw would be)
// and fall back to the generator once the queue is empty; every call is recorded.
class ScriptedRandom {
 public:
  enum class Kind { Value, RangeInt, RangeFloat };
  struct Call {
    Kind kind;
    double min, max;  // 0 and 1 for value()
    double result;
  };

  ScriptedRandom();
  ~ScriptedRandom();
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

  void Queue(double v) { queue_.push_back(v); }
  const std::vector<Call>& calls() const { return calls_; }
  size_t queued() const { return queue_.size(); }

  // For Random: the value of this call, recorded.
  float NextFloat(Kind kind, float lo, float hi);
  int NextInt(int minInclusive, int maxExclusive);
  static ScriptedRandom* active();

 private:
  std::deque<double> queue_;
  std::vector<Call> calls_;
  ScriptedRandom* previous_;
};

}  // namespace engine
