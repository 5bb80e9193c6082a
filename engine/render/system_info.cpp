/*
 * Answers questions about the graphics device from one shared configuration, which Configure
 * replaces and the world's static reset returns to its defaults.
 */
#include "engine/render/system_info.h"

#include "engine/core/world.h"

namespace engine {

namespace {

SystemInfoConfig& Config() {
  static SystemInfoConfig c;
  return c;
}

[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { SystemInfo::Reset(); }), true);

}  // namespace

// Replaces the whole struct: fields the caller left alone return to their defaults, not to values
// from an earlier Configure.
void SystemInfo::Configure(const SystemInfoConfig& config) { Config() = config; }
void SystemInfo::Reset() { Config() = SystemInfoConfig{}; }
std::string SystemInfo::graphicsDeviceName() { return Config().graphicsDeviceName; }
std::string SystemInfo::graphicsDeviceVendor() { return Config().graphicsDeviceVendor; }
GraphicsDeviceType SystemInfo::graphicsDeviceType() { return Config().graphicsDeviceType; }
int SystemInfo::graphicsShaderLevel() { return Config().graphicsShaderLevel; }
bool SystemInfo::usesReversedZBuffer() { return Config().usesReversedZBuffer; }
bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) {
  // The set lists exceptions, so a format counts as supported until it is named there.
  return Config().unsupportedRenderTextureFormats.count(format) == 0;
}

}  // namespace engine
