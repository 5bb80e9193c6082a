/*
 * Keeps the quality choices in one function-local State that the getters and setters share;
 * setting a value only stores it, and nothing here pushes it to a renderer. Level, anti-aliasing
 * and vSync input is checked or limited on the way in, so the getters need no checks. A hook
 * registered during static initialisation hands Reset to World.
 */
#include "engine/render/quality_settings.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

struct State {
  int antiAliasing = 0;
  int level = -1;  // -1: the highest
  bool expensive = false;
  int mipmapLimit = 0;
  int vSyncCount = 1;
};

// Built on first use, so it is ready even if another file's static initialiser calls in early.
State& Current() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { QualitySettings::Reset(); }), true);

}  // namespace

int QualitySettings::antiAliasing() { return Current().antiAliasing; }
// Tested from the top down: 7 is stored as 4, 3 as 2, and 1 or a negative as 0.
void QualitySettings::set_antiAliasing(int v) { Current().antiAliasing = v >= 8 ? 8 : v >= 4 ? 4 : v >= 2 ? 2 : 0; }

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> kNames = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return kNames;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
  if (index < 0 || index >= static_cast<int>(names().size())) {
    Debug::LogError("QualitySettings.SetQualityLevel: no quality level " + std::to_string(index));
    return;
  }
  Current().level = index;
  Current().expensive = applyExpensiveChanges;
}

int QualitySettings::GetQualityLevel() {
  const int level = Current().level;
  // The unset -1 becomes the last index of names(), 5 with six levels.
  return level < 0 ? static_cast<int>(names().size()) - 1 : level;
}

bool QualitySettings::lastChangeWasExpensive() { return Current().expensive; }

int QualitySettings::globalTextureMipmapLimit() { return Current().mipmapLimit; }
void QualitySettings::set_globalTextureMipmapLimit(int v) { Current().mipmapLimit = v; }

int QualitySettings::vSyncCount() { return Current().vSyncCount; }
void QualitySettings::set_vSyncCount(int v) { Current().vSyncCount = v < 0 ? 0 : v > 4 ? 4 : v; }

void QualitySettings::Reset() { Current() = State{}; }

}  // namespace engine
