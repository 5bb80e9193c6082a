/*
 * Computes scalar maths on floats: elementary functions, rounding, angle wrapping, easing,
 * damping, power-of-two tests, gradient noise and colour curves. The elementary functions widen to
 * double and narrow the result at the end. Conversions to int share one range-checked cast, and
 * the angle functions build on Repeat, which brings a difference into one turn before the shorter
 * direction is chosen. Nothing is kept between calls except the noise table, built on first use;
 * SmoothDamp leaves its velocity with the caller, who passes the same variable back each step.
 */
#include "engine/math/mathf.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

int ToIntLikeRuntime(double v) {
  // NaN fails both comparisons, so the negated test sends it to the fallback too. The check must
  // precede the cast, which is undefined outside int's range.
  if (!(v >= -2147483648.0 && v < 2147483648.0)) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Independent of the floating-point environment's rounding mode.
double RoundHalfEven(double v) {
  double fl = std::floor(v);
  double diff = v - fl;
  if (diff < 0.5) return fl;
  if (diff > 0.5) return fl + 1.0;
  // For finite input only exact ties get here: 2.5 has the even floor 2 and stays 2, while 3.5
  // goes to 4 and -2.5, with floor -3, goes to -2.
  return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

}  // namespace

float Mathf::Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
float Mathf::Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
float Mathf::Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
float Mathf::Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
float Mathf::Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
float Mathf::Atan(float f) { return static_cast<float>(std::atan(static_cast<double>(f))); }
float Mathf::Atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
float Mathf::Sqrt(float f) { return static_cast<float>(std::sqrt(static_cast<double>(f))); }
float Mathf::Pow(float f, float p) {
  return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}
float Mathf::Exp(float power) { return static_cast<float>(std::exp(static_cast<double>(power))); }
float Mathf::Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }
float Mathf::Log(float f, float p) {
  return static_cast<float>(std::log(static_cast<double>(f)) / std::log(static_cast<double>(p)));
}
float Mathf::Log10(float f) { return static_cast<float>(std::log10(static_cast<double>(f))); }
float Mathf::Floor(float f) { return static_cast<float>(std::floor(static_cast<double>(f))); }
float Mathf::Ceil(float f) { return static_cast<float>(std::ceil(static_cast<double>(f))); }
float Mathf::Round(float f) { return static_cast<float>(RoundHalfEven(static_cast<double>(f))); }
int Mathf::FloorToInt(float f) { return ToIntLikeRuntime(std::floor(static_cast<double>(f))); }
int Mathf::CeilToInt(float f) { return ToIntLikeRuntime(std::ceil(static_cast<double>(f))); }
int Mathf::RoundToInt(float f) { return ToIntLikeRuntime(RoundHalfEven(static_cast<double>(f))); }

float Mathf::Min(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float m = *values.begin();
  for (float v : values)
    if (v < m) m = v;
  return m;
}
int Mathf::Min(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int m = *values.begin();
  for (int v : values)
    if (v < m) m = v;
  return m;
}
float Mathf::Max(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float m = *values.begin();
  for (float v : values)
    if (v > m) m = v;
  return m;
}
int Mathf::Max(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int m = *values.begin();
  for (int v : values)
    if (v > m) m = v;
  return m;
}

float Mathf::Repeat(float t, float length) {
  // Floor rounds downwards, so negative t wraps too: t = -30 with length 360 gives -30 + 360 =
  // 330. Clamp absorbs rounding error, and length itself can be returned. length must not be zero.
  return Clamp(t - Floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // With length 3, t = 5 lies in the falling half of the 6-long cycle: 3 - |5 - 3| = 1.
  return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // current + delta may lie outside one turn, which keeps the short way: 350 towards 10 with
  // maxDelta 5 aims at 370 and gives 355.
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
  // The tolerance scales with the larger magnitude; the tiny floor lets two zeros match, because 0
  // < 0 would be false.
  return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715, about 0.368.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;

  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // The spring aims at a target pulled within maxChange, which limits the speed; originalTo keeps
  // the real one for the overshoot test.
  target = current - change;

  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;

  // Landing on or past the target stops there; the velocity the engine computes here is
  // (output - originalTo) / deltaTime, i.e. zero, written directly so a zero deltaTime
  // does not make it NaN.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = 0.0f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity,
                             float smoothTime, float maxSpeed, float deltaTime) {
  // Places target within half a turn of current so the spring takes the short way.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

int Mathf::NextPowerOfTwo(int value) {
  // Subtracting first keeps exact powers unchanged. The shifts then copy the top bit into every
  // lower one: 5 becomes 4, then 7, and the final add gives 8.
  uint32_t v = static_cast<uint32_t>(value) - 1u;
  v |= v >> 16;
  v |= v >> 8;
  v |= v >> 4;
  v |= v >> 2;
  v |= v >> 1;
  return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
  int next = NextPowerOfTwo(value);
  int prev = static_cast<int>(static_cast<uint32_t>(next) >> 1);
  // Differences in 64 bits: next can be int's minimum for large inputs.
  long long v = value;
  // Ties go up: 6 is 2 away from both 4 and 8 and gives 8, while 5 gives 4.
  if (v - prev < static_cast<long long>(static_cast<uint32_t>(next)) - v) return prev;
  return next;
}

bool Mathf::IsPowerOfTwo(int value) {
  uint32_t v = static_cast<uint32_t>(value);
  return (v & (v - 1u)) == 0;
}

namespace {

// A fixed permutation of 0..255, shuffled once from a constant seed so the noise
// is the same on every machine and build.
struct Permutation {
  uint8_t p[512];
  Permutation() {
    uint8_t base[256];
    for (int i = 0; i < 256; ++i) base[i] = static_cast<uint8_t>(i);
    // The seed must not be zero, or the xorshift steps would produce only zeros.
    uint32_t s = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      int j = static_cast<int>(s % static_cast<uint32_t>(i + 1));
      uint8_t t = base[i];
      base[i] = base[j];
      base[j] = t;
    }
    // The second copy lets p[xi] + yi + 1, at most 511, be read without wrapping.
    for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
  }
};

const Permutation& Perm() {
  static const Permutation perm;
  return perm;
}

double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// Eight gradient directions (axes and diagonals); the diagonals are unnormalised, which
// keeps the output within about [-1, 1].
double Grad(int hash, double x, double y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

double LerpD(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
  const uint8_t* p = Perm().p;
  double fx = std::floor(static_cast<double>(x));
  double fy = std::floor(static_cast<double>(y));
  // Infinity and NaN leave before the int casts below, which would be undefined for them.
  if (!std::isfinite(fx) || !std::isfinite(fy)) return 0.5f;
  // Wrap the lattice into the table; fmod keeps huge coordinates defined.
  int xi = static_cast<int>(std::fmod(fx, 256.0));
  int yi = static_cast<int>(std::fmod(fy, 256.0));
  // fmod keeps the sign, so the mask brings negatives into range: -1 becomes 255.
  xi &= 255;
  yi &= 255;
  double dx = static_cast<double>(x) - fx;
  double dy = static_cast<double>(y) - fy;
  double u = Fade(dx), v = Fade(dy);
  int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
  int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
  // Each corner's gradient is applied to the offset from that corner, then blended along x and
  // finally along y.
  double n = LerpD(LerpD(Grad(aa, dx, dy), Grad(ba, dx - 1.0, dy), u),
                   LerpD(Grad(ab, dx, dy - 1.0), Grad(bb, dx - 1.0, dy - 1.0), u), v);
  double r = n * 0.5 + 0.5;
  if (r < 0.0) r = 0.0;
  if (r > 1.0) r = 1.0;
  return static_cast<float>(r);
}

float Mathf::GammaToLinearSpace(float value) {
  double v = value;
  // The linear part also takes negative values, which could make pow return NaN.
  if (v <= 0.04045) return static_cast<float>(v / 12.92);
  return static_cast<float>(std::pow((v + 0.055) / 1.055, 2.4));
}

float Mathf::LinearToGammaSpace(float value) {
  double v = value;
  if (v <= 0.0031308) return static_cast<float>(v * 12.92);
  return static_cast<float>(1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
}

}  // namespace engine
