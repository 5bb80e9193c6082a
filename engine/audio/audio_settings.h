#pragma once
// The engine's audio settings: only the output sample rate, which recordings follow.
namespace engine {

class AudioSettings {
 public:
  static int outputSampleRate();
  // The headless mixer has no hardware to ask; a runner or test may pick the rate.
  // Values below 1 are ignored.
  static void set_outputSampleRate(int rate);
};

}  // namespace engine
