#include "engine/render/quality_settings.h"

#include "engine/core/world.h"

namespace engine {

namespace {

int& AntiAliasing() {
  static int v = 0;
  return v;
}

[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { QualitySettings::Reset(); }), true);

}  // namespace

int QualitySettings::antiAliasing() { return AntiAliasing(); }
void QualitySettings::set_antiAliasing(int v) { AntiAliasing() = v >= 8 ? 8 : v >= 4 ? 4 : v >= 2 ? 2 : 0; }
void QualitySettings::Reset() { AntiAliasing() = 0; }

}  // namespace engine
