#pragma once
// What the graphics device reports. The headless device supports every render-texture
// format; tests and the runner set other answers with Configure. Every new world starts
// with the defaults.
#include <set>
#include <string>

#include "engine/render/render_texture.h"

namespace engine {

// The engine's values.
enum class GraphicsDeviceType {
  Direct3D11 = 2,
  Null = 4,
  OpenGLES2 = 8,
  OpenGLES3 = 11,
  Metal = 16,
  OpenGLCore = 17,
  Direct3D12 = 18,
  Vulkan = 21,
};

struct SystemInfoConfig {
  std::string graphicsDeviceName = "Headless Recorder";
  std::string graphicsDeviceVendor = "Engine";
  GraphicsDeviceType graphicsDeviceType = GraphicsDeviceType::Null;
  int graphicsShaderLevel = 50;
  bool usesReversedZBuffer = true;
  // Formats SupportsRenderTextureFormat denies; empty means all are supported.
  std::set<RenderTextureFormat> unsupportedRenderTextureFormats;
};

class SystemInfo {
 public:
  static void Configure(const SystemInfoConfig& config);
  static void Reset();

  static std::string graphicsDeviceName();
  static std::string graphicsDeviceVendor();
  static GraphicsDeviceType graphicsDeviceType();
  static int graphicsShaderLevel();
  static bool usesReversedZBuffer();
  static bool SupportsRenderTextureFormat(RenderTextureFormat format);
};

}  // namespace engine
