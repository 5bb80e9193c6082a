/*
 * Turns the shader property names into integer ids and hands them out by field or by index. Table
 * resolves kNames in order on first use, and Get copies those ids into the named fields through a
 * list of member pointers. The names, the pointers and the indices passed to Slot therefore share
 * one order. No reset is registered, so the ids stay for the life of the process.
 */
#include "game/effects/light_shaft_shader_ids.h"

#include <array>

#include "engine/core/exceptions.h"
#include "engine/render/shader.h"

namespace game {

// The order must match the slots list in Get, since the two are paired by position alone. Index
// 19, for example, ties "_LS_LocalToWorld" to LocalToWorldMatrix, and the ShaderFactor entries run
// A, D, C, B. A swap in one list would compile and send values to the wrong property.
const char* const LightShaftShaderIds::kNames[kCount] = {
    "_LS_DistanceFadeFactor", "_LS_SlopeCosSin",      "_LS_RadiusPair",        "_LS_ApexShift",
    "_LS_SolidTint",          "_LS_IntensitySecondary", "_LS_IntensityPrimary", "_LS_FadeCurveMix",
    "_LS_RangeVector",        "_LS_ShaderFactorA",    "_LS_ShaderFactorD",     "_LS_ShaderFactorC",
    "_LS_ShaderFactorB",      "_LS_CapFlag",          "_LS_SoftEdgeDistance",  "_LS_NoiseDriftAndScale",
    "_LS_NoiseSettings",      "_LS_CameraVector",     "_LS_TintRampMatrix",    "_LS_LocalToWorld",
    "_LS_WorldToLocal",       "_LS_BlendStateA",      "_LS_BlendStateB",       "_LS_OcclusionPlane",
    "_LS_OcclusionPlaneFade", "_LS_OcclusionDepthMap", "_LS_OcclusionDepthMapFade", "_LS_SkewDirection",
    "_LS_EndTilt",            "_LS_ExtraClipPlane",   "_LS_DustTint",          "_LS_UsesReversedZ",
    "_LS_NoiseTex3D",         "_LS_NoiseTex3DParam",  "_LS_GlobalTex2DFactor", "_LS_GlobalTex2D",
};

namespace {

std::array<int, LightShaftShaderIds::kCount>& Table() {
  // A function-local static delays the lookups until the first call instead of running them at
  // program load.
  static std::array<int, LightShaftShaderIds::kCount> t = [] {
    std::array<int, LightShaftShaderIds::kCount> a{};
    for (int i = 0; i < LightShaftShaderIds::kCount; ++i)
      a[static_cast<size_t>(i)] = engine::Shader::PropertyToID(LightShaftShaderIds::kNames[i]);
    return a;
  }();
  return t;
}

}  // namespace

const LightShaftShaderIds& LightShaftShaderIds::Get() {
  static const LightShaftShaderIds ids = [] {
    const auto& t = Table();
    LightShaftShaderIds s{};
    int* slots[kCount] = {
        &s.DistanceFadeFactor, &s.SlopeCosSin,      &s.RadiusPair,        &s.ApexShift,
        &s.SolidTint,          &s.IntensitySecondary, &s.IntensityPrimary, &s.FadeCurveMix,
        &s.RangeVector,        &s.ShaderFactorA,    &s.ShaderFactorD,     &s.ShaderFactorC,
        &s.ShaderFactorB,      &s.CapFlag,          &s.SoftEdgeDistance,  &s.NoiseDriftAndScale,
        &s.NoiseSettings,      &s.CameraVector,     &s.TintRampMatrix,    &s.LocalToWorldMatrix,
        &s.WorldToLocalMatrix, &s.BlendStateA,      &s.BlendStateB,       &s.OcclusionPlane,
        &s.OcclusionPlaneFade, &s.OcclusionDepthMap, &s.OcclusionDepthMapFade, &s.SkewDirection,
        &s.EndTilt,            &s.ExtraClipPlane,   &s.DustTint,          &s.UsesReversedZ,
        &s.NoiseTexture3D,     &s.NoiseTexture3DParam, &s.GlobalTexture2DFactor, &s.GlobalTexture2D,
    };
    // Writes through every pointer, so the list needs kCount entries: a shorter one would compile,
    // leave null pointers at its end and crash here.
    for (int i = 0; i < kCount; ++i) *slots[i] = t[static_cast<size_t>(i)];
    return s;
  }();
  return ids;
}

int LightShaftShaderIds::Slot(int index) { return engine::At(Table(), index); }

}  // namespace game
