#pragma once
// Real capture devices through PortAudio. PortAudio starts only when a run asks for real
// devices (it prints pages of ALSA and JACK noise on a machine without sound hardware),
// never in tests; it stops at exit.
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/microphone_device.h"

namespace engine {

class PortAudioMicrophone : public MicrophoneDevice {
 public:
  // Names of the input devices; empty (with the reason in *error) when PortAudio
  // cannot start or the machine has none.
  static std::vector<std::string> InputDeviceNames(std::string* error);
  // The input device of that name, or null with the reason in *error.
  static std::unique_ptr<PortAudioMicrophone> Open(const std::string& name, std::string* error);

  ~PortAudioMicrophone() override;
  bool Begin(int frequency) override;
  void Stop() override;
  // Takes what the device has captured; a frame that outruns it reads silence.
  void Read(std::span<float> out) override;

 private:
  PortAudioMicrophone(std::string name, int deviceIndex);
  static int Callback(const void* input, void* output, unsigned long frames, const void* timeInfo,
                      unsigned long statusFlags, void* self);

  int deviceIndex_;
  void* stream_ = nullptr;
  std::mutex mutex_;
  std::deque<float> captured_;
  size_t maxQueued_ = 0;
};

}  // namespace engine
