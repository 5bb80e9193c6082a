// The headless mix and the listener's spectrum: a frame with N looping sources whose
// clips keep samples, heard by a listener or not, and one 128-band spectrum as the
// analyser asks for it every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace bench {

using namespace engine;

void MixFrame(benchmark::State& state, bool listener) {
  World world;
  if (listener) GameObject::Create("Camera")->AddComponent<AudioListener>();
  auto clip = AudioClip::Create("loop", 44100, 2, 44100);
  clip->SetData(std::vector<float>(88200, 0.25f), 0);
  for (int i = 0; i < state.range(0); ++i) {
    auto s = GameObject::Create("Source")->AddComponent<AudioSource>();
    s->set_clip(clip);
    s->set_loop(true);
    s->Play();
  }
  world.Step();
  for (auto _ : state) world.Step();
}

void BM_FrameMixedForAListener(benchmark::State& state) { MixFrame(state, true); }
void BM_FrameWithoutListener(benchmark::State& state) { MixFrame(state, false); }
BENCHMARK(BM_FrameMixedForAListener)->Arg(0)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_FrameWithoutListener)->Arg(0)->Arg(1)->Arg(8)->Arg(32);

void BM_Spectrum(benchmark::State& state) {
  World world;
  GameObject::Create("Camera")->AddComponent<AudioListener>();
  world.Step();
  std::vector<float> bands(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    AudioListener::GetSpectrumData(bands, 0, FFTWindow::Hamming);
    benchmark::DoNotOptimize(bands.data());
  }
}
BENCHMARK(BM_Spectrum)->Arg(128)->Arg(1024)->Arg(8192);

}  // namespace bench

BENCHMARK_MAIN();
