#pragma once
// A text listing the microphones in green, or the no-microphone message in red.
#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MicrophoneDeviceLabel : public engine::MonoBehaviour {
  ENGINE_OBJECT(MicrophoneDeviceLabel, engine::MonoBehaviour)

 public:
  static constexpr const char* kPrefix = "Microphones: ";
  static constexpr const char* kSeparator = "\n";

  engine::Ref<engine::Text> label;

  void Start() override;
  void Refresh();

  static void Declare(engine::Declaration<MicrophoneDeviceLabel>& d);
};

}  // namespace game
