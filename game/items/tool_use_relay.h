#pragma once
// Lets scene data (an on-screen button) use whatever tool the hands hold.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ToolUseRelay : public engine::MonoBehaviour {
  ENGINE_OBJECT(ToolUseRelay, engine::MonoBehaviour)

 public:
  void UseTool();

  static void Declare(engine::Declaration<ToolUseRelay>& d);
};

}  // namespace game
