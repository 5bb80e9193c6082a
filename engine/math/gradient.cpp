/*
 * Stores a gradient's colour and alpha keys and evaluates them at a time. Each setter passes its
 * list through Prepared, which checks, clamps and sorts a copy; Sample depends on that order for
 * its binary search. Evaluate samples the two lists independently and joins the results, so the
 * alpha stored inside a colour key does not reach the output.
 */
#include "engine/math/gradient.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/exceptions.h"

namespace engine {

namespace {

// Works on a copy and throws before the caller assigns anything, so a rejected list leaves the
// gradient as it was.
template <class Key>
std::vector<Key> Prepared(const std::vector<Key>& keys, const char* what) {
  if (static_cast<int>(keys.size()) > Gradient::kMaxKeys)
    throw ArgumentException(std::string("Gradient supports at most 8 ") + what + " keys, got " +
                            std::to_string(keys.size()));
  std::vector<Key> out = keys;
  for (Key& k : out) k.time = Mathf::Clamp01(k.time);
  // Stability matters for keys at equal times: with B then C at 0.5, Blend mode gives B at exactly
  // 0.5 and blends from C just after it, a hard edge.
  std::stable_sort(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  return out;
}

// Interpolates one channel set; Get reads the value to blend from a key.
template <class Key, class Value, class Get, class Blend>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get, Blend blend) {
  // keys must not be empty. These two returns also ensure that the search below finds a key that
  // is neither the first nor past the end.
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  auto it = std::lower_bound(keys.begin(), keys.end(), t,
                             [](const Key& k, float v) { return k.time < v; });
  const Key& k1 = *it;
  if (mode == GradientMode::Fixed || k1.time == t) return get(k1);
  const Key& k0 = *(it - 1);
  // k0.time is below t and k1.time above it here, so the divisor is positive. Keys at 0.2 and 0.6
  // with t = 0.3 give f = 0.25.
  float f = (t - k0.time) / (k1.time - k0.time);
  return blend(get(k0), get(k1), f);
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::white(), 0.0f}, {Color::white(), 1.0f}},
      alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::set_colorKeys(const std::vector<GradientColorKey>& keys) {
  colorKeys_ = Prepared(keys, "color");
}

void Gradient::set_alphaKeys(const std::vector<GradientAlphaKey>& keys) {
  alphaKeys_ = Prepared(keys, "alpha");
}

void Gradient::SetKeys(const std::vector<GradientColorKey>& colorKeys,
                       const std::vector<GradientAlphaKey>& alphaKeys) {
  // Either call may throw, so both results are held in locals until both lists have passed.
  auto c = Prepared(colorKeys, "color");
  auto a = Prepared(alphaKeys, "alpha");
  colorKeys_ = std::move(c);
  alphaKeys_ = std::move(a);
}

Color Gradient::Evaluate(float time) const {
  // NaN is sent to the start of the gradient explicitly, since it has no place in the ordering
  // Sample relies on.
  float t = std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
  Color c = Color::white();
  if (!colorKeys_.empty())
    c = Sample<GradientColorKey, Color>(
        colorKeys_, t, mode_, [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float f) { return Color::LerpUnclamped(a, b, f); });
  float alpha = 1.0f;
  if (!alphaKeys_.empty())
    alpha = Sample<GradientAlphaKey, float>(
        alphaKeys_, t, mode_, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return a + (b - a) * f; });
  c.a = alpha;
  return c;
}

}  // namespace engine
