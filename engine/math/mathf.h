#pragma once
// The engine's scalar maths. Results are computed in double where the runtime does
// (trigonometry, powers, rounding) and handed back as float.
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
  static constexpr float Rad2Deg = 1.0f / Deg2Rad;  // 57.29578
  // The smallest positive denormal; the engine keeps denormals, so this is not FLT_MIN.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

  static float Sin(float f);
  static float Cos(float f);
  static float Tan(float f);
  static float Asin(float f);
  static float Acos(float f);
  static float Atan(float f);
  static float Atan2(float y, float x);
  static float Sqrt(float f);
  static float Pow(float f, float p);
  static float Exp(float power);
  static float Log(float f);
  static float Log(float f, float p);
  static float Log10(float f);
  static float Floor(float f);
  static float Ceil(float f);
  // Ties go to the even neighbour, as the runtime's Math.Round does.
  static float Round(float f);
  // Out-of-range and NaN give int's minimum, what the runtime's cast yields on x86.
  static int FloorToInt(float f);
  static int CeilToInt(float f);
  static int RoundToInt(float f);

  static float Abs(float f) { return f < 0 ? -f : (f == 0 ? 0.0f : f); }
  // Wraps at int's minimum instead of overflowing.
  static int Abs(int value) {
    return value < 0 ? static_cast<int>(0u - static_cast<unsigned>(value)) : value;
  }
  static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  static float Min(float a, float b) { return a < b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  // An empty list gives 0.
  static float Min(std::initializer_list<float> values);
  static int Min(std::initializer_list<int> values);
  static float Max(std::initializer_list<float> values);
  static int Max(std::initializer_list<int> values);

  static float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  // Mixed int/float arguments pick the float overload, as the runtime's implicit
  // widening would; without these the call is ambiguous in C++.
  template <class A, class B>
    requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
             (std::is_floating_point_v<A> || std::is_floating_point_v<B>) &&
             !(std::is_same_v<A, float> && std::is_same_v<B, float>))
  static float Min(A a, B b) { return Min(static_cast<float>(a), static_cast<float>(b)); }
  template <class A, class B>
    requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
             (std::is_floating_point_v<A> || std::is_floating_point_v<B>) &&
             !(std::is_same_v<A, float> && std::is_same_v<B, float>))
  static float Max(A a, B b) { return Max(static_cast<float>(a), static_cast<float>(b)); }
  template <class A, class B, class C>
    requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && std::is_arithmetic_v<C> &&
             (std::is_floating_point_v<A> || std::is_floating_point_v<B> ||
              std::is_floating_point_v<C>) &&
             !(std::is_same_v<A, float> && std::is_same_v<B, float> && std::is_same_v<C, float>))
  static float Clamp(A value, B min, C max) {
    return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
  }

  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float LerpAngle(float a, float b, float t);
  // 0 when a == b rather than a division by zero.
  static float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }
  static float MoveTowards(float current, float target, float maxDelta);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  static float SmoothStep(float from, float to, float t);
  static float Repeat(float t, float length);
  static float PingPong(float t, float length);
  static float DeltaAngle(float current, float target);
  static bool Approximately(float a, float b);

  // Critically damped spring towards target. deltaTime is explicit: the engine's frame
  // time lives above maths.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float SmoothDampAngle(float current, float target, float& currentVelocity,
                               float smoothTime, float maxSpeed, float deltaTime);

  // Bit tricks on the unsigned value, like the engine: NextPowerOfTwo(0) is 0 and
  // IsPowerOfTwo(0) is true.
  static int NextPowerOfTwo(int value);
  static int ClosestPowerOfTwo(int value);
  static bool IsPowerOfTwo(int value);

  // Classic 2D gradient noise (Perlin's improved noise on a fixed permutation of our
  // own) mapped to [0, 1]; 0.5 on every integer lattice point.
  static float PerlinNoise(float x, float y);

  // sRGB transfer curves.
  static float GammaToLinearSpace(float value);
  static float LinearToGammaSpace(float value);
};

}  // namespace engine
