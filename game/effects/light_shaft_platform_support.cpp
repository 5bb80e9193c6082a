/*
 * Decides once whether the device can run 3D noise and, if so, publishes the configured noise
 * texture to all shaders. The answer and the texture reference share one State, which Reset
 * replaces as a whole. EnsureNoiseTexture goes through SupportsNoise first, so the configuration
 * is not touched on a device that fails the check.
 */
#include "game/effects/light_shaft_platform_support.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/shader.h"
#include "engine/render/system_info.h"
#include "game/effects/light_shaft_config.h"
#include "game/effects/light_shaft_shader_ids.h"

namespace game {

namespace {

struct State {
  bool checked = false;
  bool supported = false;
  engine::Ref<engine::Texture3D> noiseTexture;
};

State& S() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { LightShaftPlatformSupport::Reset(); }), true);

}  // namespace

bool LightShaftPlatformSupport::SupportsNoise() {
  State& s = S();
  if (s.checked) return s.supported;
  // For whole levels this means at least kRequiredShaderLevel: 34 fails, 35 passes.
  s.supported = engine::SystemInfo::graphicsShaderLevel() > kRequiredShaderLevel - 1;
  if (!s.supported) engine::Debug::LogWarning(ShaderLevelWarningText());
  s.checked = true;
  return s.supported;
}

std::string LightShaftPlatformSupport::ShaderLevelWarningText() {
  return "Light shafts: the graphics device has shader level " + std::to_string(engine::SystemInfo::graphicsShaderLevel()) +
         "; 3D noise needs level " + std::to_string(kRequiredShaderLevel) + ", so beams render without it.";
}

// Reports the cached reference and does not trigger the check or the binding.
bool LightShaftPlatformSupport::HasNoiseTexture() { return static_cast<bool>(S().noiseTexture); }

void LightShaftPlatformSupport::EnsureNoiseTexture() {
  if (!SupportsNoise()) return;
  State& s = S();
  // If the configuration's texture is null, this stays empty and each later call binds again.
  if (s.noiseTexture) return;
  const engine::Ref<LightShaftConfig> config = LightShaftConfig::Instance();
  s.noiseTexture = config->NoiseTexture3D;
  const auto& ids = LightShaftShaderIds::Get();
  engine::Shader::SetGlobalTexture(ids.NoiseTexture3D, s.noiseTexture);
  engine::Shader::SetGlobalFloat(ids.NoiseTexture3DParam, -1.0f);
}

std::string LightShaftPlatformSupport::CurrentPlatformName() { return PlatformName(engine::Application::platform()); }

std::string LightShaftPlatformSupport::PlatformName(engine::RuntimePlatform platform) {
  return engine::RuntimePlatformName(platform);
}

// Clears checked too, so a failing device logs its warning again on the next query. The shader
// globals keep their values.
void LightShaftPlatformSupport::Reset() { S() = State{}; }

}  // namespace game
