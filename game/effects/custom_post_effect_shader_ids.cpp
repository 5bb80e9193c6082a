/*
 * Holds the property names of the custom post-effect shader, registers that shader during static
 * start-up, and turns the names into ids on first use. Registration and lookup read the same name
 * table, so they stay in step.
 */
#include "game/effects/custom_post_effect_shader_ids.h"

#include "engine/core/exceptions.h"
#include "engine/render/shader.h"

namespace game {

// A name's position is its Index value: "_CPE_VignetteMask" is entry 10, matching kVignetteMask.
// Swapping two entries would still compile but would send values to the wrong properties.
const char* const CustomPostEffectShaderIds::kNames[kCount] = {
    "_CPE_MotionVector",   "_CPE_BandVector",      "_CPE_GradeVector",  "_CPE_ToneVector",    "_CPE_SourceTexture",
    "_CPE_BlitSource",     "_CPE_BlitScale",       "_CPE_VignetteColor", "_CPE_VignetteShape", "_CPE_VignetteEdges",
    "_CPE_VignetteMask",   "_CPE_Lookup2D",        "_CPE_Lookup3D",     "_CPE_Lookup3DSize",  "_CPE_GrainVector",
    "_CPE_GrainColor",     "_CPE_GrainTextureA",   "_CPE_GrainTextureB", "_CPE_DofVector",    "_CPE_BlurVector",
    "_CPE_FarVector",      "_CPE_PreBlurRadius",   "_CPE_DofResult",    "_CPE_ExtraValue",    "_CPE_DirectionalSource",
    "_CPE_DirectionalVector",
};

namespace {

// The effect shader: every property of the table, the six keywords, passes 0 to 10.
[[maybe_unused]] const bool kShader = [] {
  using I = CustomPostEffectShaderIds;
  engine::ShaderDesc desc;
  desc.name = I::kShaderName;
  desc.passCount = I::kPassCount;
  // The table contains only literals, so it is ready before this initialiser runs.
  desc.properties.assign(std::begin(I::kNames), std::end(I::kNames));
  engine::Shader::Register(std::move(desc));
  // Keywords are attached by shader name, so the shader is registered first.
  engine::Shader::DeclareKeywords(I::kShaderName, {I::kDepthOfFieldKeyword, I::kGrainKeyword, I::kLookup2DKeyword,
                                                   I::kLookup3DKeyword, I::kExtraKeyword, I::kVignetteMaskKeyword});
  return true;
}();

}  // namespace

const std::array<int, CustomPostEffectShaderIds::kCount>& CustomPostEffectShaderIds::ids() {
  // The function-local static delays the id lookup until the first call and runs it once.
  static const std::array<int, kCount> table = [] {
    std::array<int, kCount> t{};
    for (int i = 0; i < kCount; ++i) t[static_cast<size_t>(i)] = engine::Shader::PropertyToID(kNames[i]);
    return t;
  }();
  return table;
}

int CustomPostEffectShaderIds::Get(int index) { return engine::At(ids(), index); }

}  // namespace game
