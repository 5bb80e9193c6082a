#pragma once
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0.0f;

  constexpr GradientColorKey() = default;
  constexpr GradientColorKey(const Color& col, float t) : color(col), time(t) {}
};

struct GradientAlphaKey {
  float alpha = 0.0f;
  float time = 0.0f;

  constexpr GradientAlphaKey() = default;
  constexpr GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
};

enum class GradientMode {
  Blend = 0,  // linear between keys
  Fixed = 1,  // the colour of the next key at or after t
};

// Colour and alpha keys evaluated separately over t in 0..1. A new gradient is opaque
// white: keys at 0 and 1 for both.
class Gradient {
 public:
  static constexpr int kMaxKeys = 8;

  Gradient();

  // t is clamped to 0..1. No colour keys reads as white, no alpha keys as 1.
  Color Evaluate(float time) const;

  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  // Sorted by time, times clamped to 0..1. More than kMaxKeys throws ArgumentException
  // and keeps the old keys.
  void set_colorKeys(const std::vector<GradientColorKey>& keys);
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  void set_alphaKeys(const std::vector<GradientAlphaKey>& keys);
  // Checks both lists before changing either.
  void SetKeys(const std::vector<GradientColorKey>& colorKeys,
               const std::vector<GradientAlphaKey>& alphaKeys);

  GradientMode mode() const { return mode_; }
  void set_mode(GradientMode m) { mode_ = m; }

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
