/*
 * Draws pseudo-random numbers, vectors, rotations and colours from one global four-word state. Raw
 * 32-bit steps are mapped to unit floats or ranges, and the shapes are built from those by
 * redrawing until a point fits. While a script is active, value() and Range() go to it instead,
 * but the shape draws step the generator directly and ignore it. Results repeat only if the same
 * calls are made in the same order after seeding.
 */
#include "engine/core/random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

Random::State Seeded(int seed) {
  Random::State s;
  s.s0 = static_cast<uint32_t>(seed);
  // The + 1 keeps the state from being all zeros, which the generator could never leave: seed 0
  // gives s1 = 1.
  s.s1 = s.s0 * 1812433253u + 1u;
  s.s2 = s.s1 * 1812433253u + 1u;
  s.s3 = s.s2 * 1812433253u + 1u;
  return s;
}

Random::State& G() {
  static Random::State state = Seeded(Random::kDefaultSeed);
  return state;
}

// Uniform in [-1, 1], both ends reachable.
float Signed() { return Random::UnitFromBits(Random::NextUInt()) * 2.0f - 1.0f; }

}  // namespace

void Random::InitState(int seed) { G() = Seeded(seed); }
Random::State Random::state() { return G(); }
void Random::set_state(const State& s) { G() = s; }

uint32_t Random::NextUInt() {
  State& s = G();
  uint32_t t = s.s0 ^ (s.s0 << 11);
  s.s0 = s.s1;
  s.s1 = s.s2;
  s.s2 = s.s3;
  // s.s3 still holds the old last word here, which s.s2 has just copied; t was taken from the old
  // s.s0 before the shift overwrote it.
  s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
  return s.s3;
}

float Random::UnitFromBits(uint32_t bits) {
  return static_cast<float>(bits & 0x7FFFFFu) / 8388607.0f;
}

int Random::RangeFromBits(uint32_t bits, int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  // Width in 64 bits: the full int range does not fit in 32.
  bool mirrored = minInclusive > maxExclusive;
  int64_t lo = mirrored ? maxExclusive : minInclusive;
  int64_t hi = mirrored ? minInclusive : maxExclusive;
  uint64_t width = static_cast<uint64_t>(hi - lo);
  // Multiply-shift keeps every bit of the draw in play; bias is below width / 2^32.
  int64_t offset = static_cast<int64_t>((static_cast<uint64_t>(bits) * width) >> 32);
  // For bits 0xFFFFFFFF and width 10 the offset is 9: Range(0, 10) gives 9, and the mirrored
  // Range(10, 0) gives 10 - 9 = 1. The offset stays below the width, so the exclusive end is not
  // reached either way.
  return static_cast<int>(mirrored ? hi - offset : lo + offset);
}

namespace {
ScriptedRandom* g_script = nullptr;
}

// Scripts nest: each remembers the one it replaced and its destructor puts that one back, so they
// must be destroyed in reverse order of creation.
ScriptedRandom::ScriptedRandom() : previous_(g_script) { g_script = this; }
ScriptedRandom::~ScriptedRandom() { g_script = previous_; }
ScriptedRandom* ScriptedRandom::active() { return g_script; }

float ScriptedRandom::NextFloat(Kind kind, float lo, float hi) {
  // The generator's own draw when nothing is queued, taken with the script out of the way.
  float r;
  if (queue_.empty()) {
    // With the script still set, value() and Range() would call straight back into this method
    // without end.
    g_script = nullptr;
    r = kind == Kind::Value ? Random::value() : Random::Range(lo, hi);
    g_script = this;
  } else {
    r = static_cast<float>(queue_.front());
    queue_.pop_front();
    // The bounds are sorted first because a float range may be given in either order.
    r = Mathf::Clamp(r, Mathf::Min(lo, hi), Mathf::Max(lo, hi));
  }
  calls_.push_back({kind, lo, hi, r});
  return r;
}

int ScriptedRandom::NextInt(int minInclusive, int maxExclusive) {
  int r;
  if (queue_.empty()) {
    g_script = nullptr;
    r = Random::Range(minInclusive, maxExclusive);
    g_script = this;
  } else {
    double v = queue_.front();
    queue_.pop_front();
    // Within [min, max) (or (max, min] mirrored), as the generator's draws are.
    double lo = minInclusive, hi = maxExclusive;
    // Shrinks the bounds to the values a real draw can give. Range(0, 10) allows 0 to 9, so a
    // queued 12 becomes 9; Range(10, 0) allows 1 to 10. Equal bounds stay as they are and give
    // that one value.
    if (minInclusive < maxExclusive) hi -= 1;
    else if (minInclusive > maxExclusive) std::swap(lo, hi), lo += 1;
    r = static_cast<int>(std::clamp(std::trunc(v), lo, hi));
  }
  calls_.push_back({Kind::RangeInt, double(minInclusive), double(maxExclusive), double(r)});
  return r;
}

float Random::value() {
  if (g_script) return g_script->NextFloat(ScriptedRandom::Kind::Value, 0.0f, 1.0f);
  return UnitFromBits(NextUInt());
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (g_script) return g_script->NextInt(minInclusive, maxExclusive);
  // Equal bounds return before the generator steps, so such a call leaves the sequence where it
  // was; the float form takes a draw even then.
  if (minInclusive == maxExclusive) return minInclusive;
  return RangeFromBits(NextUInt(), minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (g_script) return g_script->NextFloat(ScriptedRandom::Kind::RangeFloat, minInclusive, maxInclusive);
  float t = UnitFromBits(NextUInt());
  // This form lands exactly on both ends; clamp against rounding past them.
  float r = minInclusive * (1.0f - t) + maxInclusive * t;
  float lo = Mathf::Min(minInclusive, maxInclusive), hi = Mathf::Max(minInclusive, maxInclusive);
  return Mathf::Clamp(r, lo, hi);
}

Vector3 Random::insideUnitSphere() {
  // Rejection from the cube: plain arithmetic only, so identical everywhere.
  for (;;) {
    // Braces evaluate left to right, so x, y and z take their draws in a fixed order. Each
    // rejected point uses up three draws, so the number of steps per call varies.
    Vector3 v{Signed(), Signed(), Signed()};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v{Signed(), Signed()};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v{Signed(), Signed(), Signed()};
    float sq = v.sqrMagnitude();
    // Points outside the ball are refused so that directions do not crowd towards the cube's
    // corners; those very near the centre are refused because dividing by their length would be
    // unstable.
    if (sq <= 1.0f && sq > 1e-6f) return v / std::sqrt(sq);
  }
}

Quaternion Random::rotation() {
  for (;;) {
    Quaternion q{Signed(), Signed(), Signed(), Signed()};
    float sq = Quaternion::Dot(q, q);
    if (sq > 1e-6f) return Quaternion::Normalize(q);
  }
}

Quaternion Random::rotationUniform() {
  // Normalising a point drawn uniformly in the 4-ball is uniform on the sphere of
  // unit quaternions, i.e. over rotations.
  for (;;) {
    Quaternion q{Signed(), Signed(), Signed(), Signed()};
    float sq = Quaternion::Dot(q, q);
    if (sq <= 1.0f && sq > 1e-6f) return Quaternion::Normalize(q);
  }
}

Color Random::ColorHSV() { return ColorHSV(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f); }

Color Random::ColorHSV(float hueMin, float hueMax) {
  return ColorHSV(hueMin, hueMax, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax) {
  return ColorHSV(hueMin, hueMax, saturationMin, saturationMax, 0.0f, 1.0f, 1.0f, 1.0f);
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                       float valueMin, float valueMax) {
  return ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, 1.0f, 1.0f);
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                       float valueMin, float valueMax, float alphaMin, float alphaMax) {
  // Hue, saturation, value and alpha each take one draw in this order, even when their bounds are
  // equal. A script must therefore queue four values per colour, and reordering these lines would
  // change seeded results.
  float h = Mathf::Lerp(hueMin, hueMax, value());
  float s = Mathf::Lerp(saturationMin, saturationMax, value());
  float v = Mathf::Lerp(valueMin, valueMax, value());
  Color c = Color::HSVToRGB(h, s, v, true);
  c.a = Mathf::Lerp(alphaMin, alphaMax, value());
  return c;
}

}  // namespace engine
