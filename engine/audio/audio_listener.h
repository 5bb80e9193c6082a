#pragma once
// The engine's AudioListener, headless: one per scene, on the player's camera. As sources
// advance, the mixer sums every sounding voice of a clip that keeps samples (a file-backed
// or written clip), at its heard volume (the source's current volume, times a one-shot's
// scale; muted sources are silent), into two output channels at
// AudioSettings::outputSampleRate(). A mono clip feeds both channels; a clip of more
// channels gives its first two. The listener keeps the last kHistory samples of each.
//
// GetSpectrumData(samples, channel, window), n = samples.size():
// - n must be a power of two from 64 to 8192 and channel 0 or 1; otherwise it throws
//   ArgumentException and writes nothing.
// - It takes the last 2n mixed samples of the channel (silence before the first mixed
//   sample, and all silence without an enabled listener), multiplies them by the window,
//   transforms them with KissFFT and writes the magnitudes of bins 0 .. n-1, each
//   divided by the window's sum. So a constant a reads a in bin 0, and a sine of
//   amplitude A centred on a bin reads about A / 2 there (bin k is k × rate / (2n) Hz).
// A second enabled listener is warned about, as the engine does; the first one enabled
// hears the mix.
#include <span>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

template <class C>
class Declaration;

// The engine's values.
enum class FFTWindow { Rectangular = 0, Triangle = 1, Hamming = 2, Hanning = 3, Blackman = 4, BlackmanHarris = 5 };

class AudioListener : public Behaviour {
  ENGINE_OBJECT(AudioListener, Behaviour)

 public:
  static constexpr int kChannels = 2;
  static constexpr size_t kHistory = 16384;  // 2 × the largest spectrum

  ~AudioListener() override;

  static void GetSpectrumData(std::span<float> samples, int channel, FFTWindow window);
  // The windowed transform alone: magnitudes of the first out.size() bins of `signal`,
  // whose size must be 2 × out.size() (a power of two, at least 2), over the window's sum.
  static void Spectrum(std::span<const float> signal, std::span<float> out, FFTWindow window);

  // The listener that hears the mix: the first enabled one of the world; null without one.
  static AudioListener* Active();
  // Appends `frames` interleaved frames of kChannels values; the mixer calls it.
  void Push(std::span<const float> interleaved);
  // The last count samples of a channel, oldest first (count <= kHistory).
  void Last(int channel, std::span<float> out) const;

  static void Declare(Declaration<AudioListener>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;
  void LifecycleDestroy() override;

 private:
  std::vector<float> history_[kChannels];
  size_t write_ = 0;  // next slot of every channel's ring
};

}  // namespace engine
