/*
 * Fills a dropdown with the device names and announces a choice as an index through a static
 * event. MicrophoneInput subscribes to it and looks the index up in a list it fetches anew.
 */
#include "game/threats/microphone_device_list.h"

#include "engine/audio/microphone.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

using namespace engine;

namespace {
// Runs during static initialization. The event outlives a world, so without this reset it could
// keep delegates of recorders from the previous one.
[[maybe_unused]] const bool kRegistered = [] {
  World::RegisterStaticReset([] { MicrophoneDeviceList::DeviceChosen.Clear(); });
  return true;
}();
}  // namespace

void MicrophoneDeviceList::Start() { Refresh(); }

void MicrophoneDeviceList::Refresh() {
  std::vector<TMP_Dropdown::OptionData> options;
  for (const std::string& name : Microphone::devices()) options.push_back({name});
  dropdown->set_options(std::move(options));
}

void MicrophoneDeviceList::SelectDevice(int index) {
  // Stored before the event goes out, so a handler that reads selectedIndex sees the new choice.
  selectedIndex = index;
  if (!DeviceChosen.empty()) DeviceChosen.Invoke(index);
}

void MicrophoneDeviceList::Declare(Declaration<MicrophoneDeviceList>& d) {
  d.Field("dropdown", &MicrophoneDeviceList::dropdown)
      .Field("selectedIndex", &MicrophoneDeviceList::selectedIndex)
      .Method("Refresh", &MicrophoneDeviceList::Refresh)
      .Method("SelectDevice", &MicrophoneDeviceList::SelectDevice);
}

ENGINE_REGISTER(MicrophoneDeviceList)

}  // namespace game
