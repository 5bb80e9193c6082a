#pragma once
// Demo: echoes typed text and quits the game on a key.
#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/input/key_code.h"

namespace app {

class DemoConsole : public engine::MonoBehaviour {
  ENGINE_OBJECT(DemoConsole, engine::MonoBehaviour)

 public:
  engine::KeyCode quitKey = engine::KeyCode::Escape;

  void Update() override;
  static void Declare(engine::Declaration<DemoConsole>& d);
};

}  // namespace app
