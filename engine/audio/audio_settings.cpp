/*
 * Holds one process-wide output rate, which goes back to 48000 on a world's static reset so that
 * one run's choice does not leak into the next.
 */
#include "engine/audio/audio_settings.h"

#include "engine/core/world.h"

namespace engine {

namespace {
constexpr int kDefaultRate = 48000;
int g_rate = kDefaultRate;

[[maybe_unused]] const bool kRegistered = [] {
  World::RegisterStaticReset([] { g_rate = kDefaultRate; });
  return true;
}();
}  // namespace

int AudioSettings::outputSampleRate() { return g_rate; }

void AudioSettings::set_outputSampleRate(int rate) {
  if (rate > 0) g_rate = rate;
}

}  // namespace engine
