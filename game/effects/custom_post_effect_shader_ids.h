/*
 * Gives callers a fixed index for each shader property, which they pass to Get to obtain the
 * engine's id without a string lookup.
 */
#pragma once
// The custom post-effect shader's property ids, looked up once on first use, and its
// names: shader, keywords and passes.
#include <array>

namespace game {

class CustomPostEffectShaderIds {
 public:
  // Values after the first are implicit, so inserting an entry shifts all later ones. The name
  // table must then change at the same place.
  enum Index {
    kMotionVector = 0,
    kBandVector,
    kGradeVector,
    kToneVector,
    kSourceTexture,
    kBlitSource,
    kBlitScale,
    kVignetteColor,
    kVignetteShape,
    kVignetteEdges,
    kVignetteMask,
    kLookup2D,
    kLookup3D,
    kLookup3DSize,
    kGrainVector,
    kGrainColor,
    kGrainTextureA,
    kGrainTextureB,
    kDofVector,
    kBlurVector,
    kFarVector,
    kPreBlurRadius,
    kDofResult,
    kExtraValue,
    kDirectionalSource,
    kDirectionalVector,
  };
  // One more than the last index, kDirectionalVector = 25. If it were raised without adding a
  // name, the table would end in a null pointer.
  static constexpr int kCount = 26;
  static const char* const kNames[kCount];

  static constexpr const char* kShaderName = "Hidden/CustomPostEffect";
  // Valid pass indices are therefore 0 to 10.
  static constexpr int kPassCount = 11;
  static constexpr const char* kDepthOfFieldKeyword = "CPE_DEPTH_OF_FIELD";
  static constexpr const char* kGrainKeyword = "CPE_GRAIN";
  static constexpr const char* kLookup2DKeyword = "CPE_LOOKUP_2D";
  static constexpr const char* kLookup3DKeyword = "CPE_LOOKUP_3D";
  static constexpr const char* kExtraKeyword = "CPE_EXTRA";
  static constexpr const char* kVignetteMaskKeyword = "CPE_VIGNETTE_MASK";

  static const std::array<int, kCount>& ids();
  // IndexOutOfRangeException outside the table.
  static int Get(int index);
};

}  // namespace game
