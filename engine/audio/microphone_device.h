#pragma once
// Where a microphone's samples come from. Microphone owns the devices of a world and
// pulls from a recording device as the frame clock advances, so every back-end (a
// script, a WAV file, real capture) fills the clip at the same pace.
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace engine {

class MicrophoneDevice {
 public:
  explicit MicrophoneDevice(std::string name) : name_(std::move(name)) {}
  virtual ~MicrophoneDevice() = default;
  MicrophoneDevice(const MicrophoneDevice&) = delete;
  MicrophoneDevice& operator=(const MicrophoneDevice&) = delete;

  const std::string& name() const { return name_; }

  // Recording starts at `frequency` mono samples a second; false when the device cannot.
  virtual bool Begin(int frequency) {
    frequency_ = frequency;
    return true;
  }
  virtual void Stop() {}
  // The next out.size() samples of the recording.
  virtual void Read(std::span<float> out) = 0;

  // What the input script's "mic" line sets: a scripted device's amplitude, a file's gain.
  float level() const { return level_; }
  virtual void set_level(float v) { level_ = v; }

 protected:
  int frequency() const { return frequency_; }

 private:
  std::string name_;
  int frequency_ = 0;
  float level_ = 0.0f;
};

// For tests and scripted runs: queued samples first, then a steady level as samples of
// alternating sign, so a window of n samples sums to n x level.
class ScriptedMicrophoneDevice : public MicrophoneDevice {
 public:
  explicit ScriptedMicrophoneDevice(std::string name, float level = 0.0f) : MicrophoneDevice(std::move(name)) {
    set_level(level);
  }
  void Feed(const std::vector<float>& samples) { queued_.insert(queued_.end(), samples.begin(), samples.end()); }
  void Read(std::span<float> out) override {
    for (float& v : out) {
      if (!queued_.empty()) {
        v = queued_.front();
        queued_.pop_front();
      } else {
        v = (flip_ = !flip_) ? level() : -level();
      }
    }
  }

 private:
  std::deque<float> queued_;
  bool flip_ = false;
};

}  // namespace engine
