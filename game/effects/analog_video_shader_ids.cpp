/*
 * Turns the analog-video shaders' property names into engine ids and hands them out by index.
 */
#include "game/effects/analog_video_shader_ids.h"

#include "engine/core/exceptions.h"
#include "engine/render/shader.h"

namespace game {

// Order matters: each name must sit at its Index value, as "_MainTex" does at 3.
const char* const AnalogVideoShaderIds::kNames[kCount] = {
    "_AV_Weights",   "_AV_GlowIntensity", "_AV_GlowTint",     "_MainTex",
    "_AV_SecondTex", "_AV_SignalTex",     "_AV_TexelSize",    "_AV_Fade",
    "_AV_OverlayShape", "_AV_OverlayColour", "_AV_ContrastBrightness",
};

const std::array<int, AnalogVideoShaderIds::kCount>& AnalogVideoShaderIds::ids() {
  // Built on the first call, then shared by later ones.
  static const std::array<int, kCount> table = [] {
    std::array<int, kCount> t{};
    for (int i = 0; i < kCount; ++i) t[static_cast<size_t>(i)] = engine::Shader::PropertyToID(kNames[i]);
    return t;
  }();
  return table;
}

int AnalogVideoShaderIds::Get(int index) { return engine::At(ids(), index); }

}  // namespace game
