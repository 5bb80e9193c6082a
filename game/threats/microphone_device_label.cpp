/*
 * Writes the current device list into a label, one time from Start and again whenever Refresh is
 * called. Nothing polls, so a device plugged in later appears only after the next Refresh.
 */
#include "game/threats/microphone_device_label.h"

#include "engine/audio/microphone.h"
#include "engine/data/declare.h"
#include "game/threats/microphone_input.h"

namespace game {

using namespace engine;

void MicrophoneDeviceLabel::Start() { Refresh(); }

void MicrophoneDeviceLabel::Refresh() {
  const std::vector<std::string> devices = Microphone::devices();
  if (devices.empty()) {
    label->set_text(MicrophoneInput::kNoMicrophoneMessage);
    label->set_color(Color(1, 0, 0, 1));
    return;
  }
  // Two devices A and B give "Microphones: 2", then A and B on lines of their own, with a newline
  // at the end.
  std::string text = kPrefix + std::to_string(devices.size()) + kSeparator;
  for (const std::string& name : devices) text += name + kSeparator;
  label->set_text(text);
  label->set_color(Color(0, 1, 0, 1));
}

void MicrophoneDeviceLabel::Declare(Declaration<MicrophoneDeviceLabel>& d) {
  d.Field("label", &MicrophoneDeviceLabel::label).Method("Refresh", &MicrophoneDeviceLabel::Refresh);
}

ENGINE_REGISTER(MicrophoneDeviceLabel)

}  // namespace game
