/*
 * Samples the listener's spectrum each frame and publishes its lowest band as one shared level.
 * Start must size the buffer before Update can fill it.
 */
#include "game/flow/spectrum_analyzer.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
float g_level = 0.0f;
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { g_level = 0.0f; }), true);
}  // namespace

void SpectrumAnalyzer::Start() { samples.assign(kBands, 0.0f); }

void SpectrumAnalyzer::Update() {
  // Without a buffer the shared level is left alone.
  if (samples.empty()) return;
  engine::AudioListener::GetSpectrumData(samples, 0, engine::FFTWindow::Hamming);
  // A lowest band of 0.02 gives a level of 2. This overwrites a value given to SetLevel earlier.
  g_level = samples[0] * 100.0f;
}

float SpectrumAnalyzer::GetLevel() { return g_level; }
void SpectrumAnalyzer::SetLevel(float value) { g_level = value; }

void SpectrumAnalyzer::Declare(engine::Declaration<SpectrumAnalyzer>&) {}

ENGINE_REGISTER(SpectrumAnalyzer)

}  // namespace game
