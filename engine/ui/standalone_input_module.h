#pragma once
// The keyboard, mouse and touch input module beside an EventSystem. The event system
// reads the pointers itself (event_system.h), so the module only names what the engine's
// module would read: the axis and button names for navigation and submit.
#include <string>

#include "engine/core/behaviour.h"

namespace engine {

template <class C>
class Declaration;

class StandaloneInputModule : public MonoBehaviour {
  ENGINE_OBJECT(StandaloneInputModule, MonoBehaviour)

 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";

  static void Declare(Declaration<StandaloneInputModule>& d);
};

}  // namespace engine
