#pragma once
// The engine's Microphone: device names, recording into a clip, the record position.
// Devices belong to the world (a test or the runner adds them); a world without any is a
// machine without a microphone. Recording advances with the frame's unscaled time, in
// the input phase, so a frame's Update reads the samples of that frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/microphone_device.h"

namespace engine {

class Microphone {
 public:
  static std::vector<std::string> devices();

  // Starts recording `deviceName` (empty: the first device) into a new mono clip of
  // lengthSec seconds; a looping recording wraps and goes on, another ends at the clip's
  // end. A device already recording is ended first. An unknown device, a length of 0 or
  // less or a frequency of 0 or less is logged as an error and gives a null clip.
  static Ref<AudioClip> Start(const std::string& deviceName, bool loop, int lengthSec, int frequency);
  static void End(const std::string& deviceName);
  static bool IsRecording(const std::string& deviceName);
  // The sample the recording writes next, wrapping at the clip's length; 0 when the
  // device is not recording.
  static int GetPosition(const std::string& deviceName);

  // Devices of the current world, in the order added. Adding a name that exists
  // replaces that device (ending its recording).
  static MicrophoneDevice& AddDevice(std::unique_ptr<MicrophoneDevice> device);
  // Unplugs a device: its recording ends; the clip keeps what it holds.
  static void RemoveDevice(const std::string& deviceName);
  static MicrophoneDevice* FindDevice(const std::string& deviceName);
  // Sets a device's level at unscaled time `time` (the input script's "mic" lines). A
  // device missing at that time is logged as a warning.
  static void ScheduleLevel(double time, const std::string& deviceName, float level);
};

}  // namespace engine
