#pragma once
// Whether the graphics device can run the beams' 3D noise, and the binding of the global
// noise texture. The check and the binding are cached per world.
#include <string>

#include "engine/core/object.h"
#include "engine/io/application.h"
#include "engine/render/texture.h"

namespace game {

class LightShaftPlatformSupport {
 public:
  // Shader model 3.5 on the engine's shader-level scale.
  static constexpr int kRequiredShaderLevel = 35;

  // Asked once; a failing device logs one warning.
  static bool SupportsNoise();
  static std::string ShaderLevelWarningText();
  static bool HasNoiseTexture();
  // Binds the configuration's noise texture globally unless bound already; nothing on a
  // device without noise support. NullReferenceException without a configuration.
  static void EnsureNoiseTexture();
  static void Initialize() { EnsureNoiseTexture(); }
  static std::string CurrentPlatformName();
  static std::string PlatformName(engine::RuntimePlatform platform);

  static void Reset();
};

}  // namespace game
