#pragma once
// The analog-video shaders' property ids, looked up once on first use.
#include <array>

namespace game {

class AnalogVideoShaderIds {
 public:
  enum Index {
    kWeights = 0,          // prefilter: weights and threshold; composite: luma weights
    kGlowIntensity = 1,
    kGlowTint = 2,
    kMainTex = 3,          // the source image of the pass being drawn
    kSecondTex = 4,        // glow blur: aux buffer; shape: glow buffer B
    kSignalTex = 5,        // composite: the shaped buffer
    kTexelSize = 6,
    kFade = 7,
    kOverlayShape = 8,
    kOverlayColour = 9,
    kContrastBrightness = 10,
  };
  static constexpr int kCount = 11;
  static const char* const kNames[kCount];

  static const std::array<int, kCount>& ids();
  // IndexOutOfRangeException outside 0..10.
  static int Get(int index);
};

}  // namespace game
