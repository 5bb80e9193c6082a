/*
 * Keeps a ring of the newest mixed samples for each output channel and turns its latest part into
 * a magnitude spectrum. Enabling a listener appends it to a shared list, and the front of that
 * list is the one that hears the mix. Mixed frames arrive through Push. GetSpectrumData checks its
 * arguments, copies the newest samples out with Last and passes them to Spectrum, which windows
 * and transforms them. The list and the transform plans are statics without a lock, so these calls
 * belong on one thread.
 */
#include "engine/audio/audio_listener.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace engine {

namespace {

// Kept in the order of enabling, which is what decides the active listener.
std::vector<Ref<AudioListener>>& Enabled() {
  static std::vector<Ref<AudioListener>> listeners;
  return listeners;
}

// Clears the list on a world's static reset, so that no listener of an earlier world stays at the
// front.
[[maybe_unused]] const bool kRegistered = [] {
  World::RegisterStaticReset([] { Enabled().clear(); });
  return true;
}();

// Also sweeps out references whose listener is gone, so the count that LifecycleEnable warns about
// holds live ones only.
void Drop(AudioListener* l) {
  std::erase_if(Enabled(), [&](const Ref<AudioListener>& r) { return !r || r.get() == l; });
}

struct FftFree {
  void operator()(kiss_fftr_state* cfg) const { kiss_fftr_free(cfg); }
};

// One plan per size, kept for the run: the analyser asks for the same size every frame.
kiss_fftr_cfg Plan(size_t nfft) {
  static std::map<size_t, std::unique_ptr<kiss_fftr_state, FftFree>> plans;
  // A failed allocation leaves a null entry in the map, so a later call with the same size tries
  // again before it throws.
  auto& p = plans[nfft];
  if (!p) p.reset(kiss_fftr_alloc(static_cast<int>(nfft), 0, nullptr, nullptr));
  if (!p) throw ArgumentException("GetSpectrumData: cannot plan a transform of this size");
  return p.get();
}

double WindowAt(FFTWindow window, size_t i, size_t count) {
  // x runs from 0 at the first sample to 1 at the last, both included, so the windows are
  // symmetric. With 5 samples, sample 2 gives x = 0.5, where Triangle and Hanning both reach 1.
  const double x = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
  const double c1 = std::cos(2.0 * std::numbers::pi * x);
  switch (window) {
    case FFTWindow::Rectangular: return 1.0;
    case FFTWindow::Triangle: return 1.0 - std::fabs(2.0 * x - 1.0);
    case FFTWindow::Hamming: return 0.54 - 0.46 * c1;
    case FFTWindow::Hanning: return 0.5 - 0.5 * c1;
    case FFTWindow::Blackman: return 0.42 - 0.5 * c1 + 0.08 * std::cos(4.0 * std::numbers::pi * x);
    case FFTWindow::BlackmanHarris:
      return 0.35875 - 0.48829 * c1 + 0.14128 * std::cos(4.0 * std::numbers::pi * x) -
             0.01168 * std::cos(6.0 * std::numbers::pi * x);
  }
  throw ArgumentException("GetSpectrumData: unknown window");
}

}  // namespace

AudioListener::~AudioListener() = default;

AudioListener* AudioListener::Active() {
  auto& all = Enabled();
  // References to destroyed listeners would otherwise sit at the front and hide a live one behind
  // them.
  std::erase_if(all, [](const Ref<AudioListener>& r) { return !r; });
  return all.empty() ? nullptr : all.front().get();
}

void AudioListener::LifecycleEnable() {
  // Removing it first keeps the list free of duplicates; a listener enabled again goes to the back
  // of the queue.
  Drop(this);
  Enabled().emplace_back(this);
  if (Enabled().size() > 1)
    Debug::LogWarning("There are " + std::to_string(Enabled().size()) +
                          " audio listeners in the scene. Please ensure there is always exactly one audio "
                          "listener in the scene.",
                      this);
}

void AudioListener::LifecycleDisable() { Drop(this); }
void AudioListener::LifecycleDestroy() { Drop(this); }

void AudioListener::Push(std::span<const float> interleaved) {
  // The rings are allocated on the first push, so a listener that never hears a mix costs no
  // memory. Last treats an empty ring as silence.
  for (auto& h : history_)
    if (h.empty()) h.assign(kHistory, 0.0f);
  const size_t frames = interleaved.size() / kChannels;
  // Only the newest kHistory frames can be read back.
  const size_t skip = frames > kHistory ? frames - kHistory : 0;
  for (size_t f = skip; f < frames; ++f) {
    for (size_t c = 0; c < kChannels; ++c) history_[c][write_] = interleaved[f * kChannels + c];
    // All channels share write_, so it moves only after the whole frame is stored.
    if (++write_ == kHistory) write_ = 0;
  }
}

void AudioListener::Last(int channel, std::span<float> out) const {
  const auto& h = history_[channel];
  if (h.empty()) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  // Steps back from the next write slot to the oldest sample wanted; adding kHistory first keeps
  // the unsigned difference from going below zero. With write_ = 100 and 128 samples wanted, at =
  // 16356: 28 samples come from the end of the ring and 100 from its start.
  size_t at = (write_ + kHistory - out.size()) % kHistory;
  for (float& v : out) {
    v = h[at];
    if (++at == kHistory) at = 0;
  }
}

void AudioListener::Spectrum(std::span<const float> signal, std::span<float> out, FFTWindow window) {
  const size_t nfft = signal.size();
  if (nfft < 2 || !std::has_single_bit(nfft) || out.size() * 2 != nfft)
    throw ArgumentException("Spectrum: the signal must hold twice as many samples as the output, a power of two");
  std::vector<float> windowed(nfft);
  double sum = 0.0;
  for (size_t i = 0; i < nfft; ++i) {
    const double w = WindowAt(window, i, nfft);
    sum += w;
    windowed[i] = static_cast<float>(signal[i] * w);
  }
  // A real transform of nfft samples yields nfft / 2 + 1 bins. The last one, at half the sample
  // rate, is computed but not returned.
  std::vector<kiss_fft_cpx> bins(nfft / 2 + 1);
  kiss_fftr(Plan(nfft), windowed.data(), bins.data());
  for (size_t k = 0; k < out.size(); ++k)
    out[k] = static_cast<float>(std::hypot(static_cast<double>(bins[k].r), static_cast<double>(bins[k].i)) / sum);
}

void AudioListener::GetSpectrumData(std::span<float> samples, int channel, FFTWindow window) {
  const size_t n = samples.size();
  if (n < 64 || n > 8192 || !std::has_single_bit(n))
    throw ArgumentException("Length of samples must be a power of two between 64 and 8192");
  if (channel < 0 || channel >= kChannels) throw ArgumentException("GetSpectrumData: channel must be 0 or 1");
  // The largest n, 8192, asks for 16384 samples, exactly kHistory, so the limit that Last sets is
  // kept. The zeros stand when no listener is enabled.
  std::vector<float> signal(2 * n, 0.0f);
  if (AudioListener* l = Active()) l->Last(channel, signal);
  Spectrum(signal, samples, window);
}

void AudioListener::Declare(Declaration<AudioListener>&) {}

ENGINE_REGISTER(AudioListener)

}  // namespace engine
