#pragma once
// A dropdown of the microphone names; choosing one tells every enabled recorder.
#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/text/tmp_dropdown.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MicrophoneDeviceList : public engine::MonoBehaviour {
  ENGINE_OBJECT(MicrophoneDeviceList, engine::MonoBehaviour)

 public:
  // Shared by all lists; cleared with every new world.
  static inline engine::Event<int> DeviceChosen;

  engine::Ref<engine::TMP_Dropdown> dropdown;
  int selectedIndex = 0;

  void Start() override;
  // One option per device, in the engine's order, replacing the old list.
  void Refresh();
  void SelectDevice(int index);

  static void Declare(engine::Declaration<MicrophoneDeviceList>& d);
};

}  // namespace game
