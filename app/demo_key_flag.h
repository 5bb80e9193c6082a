#pragma once
// Demo: drives a bool field of another component from a key, standing in for the game
// code that would set it. With whileHeld the field follows the key; otherwise each press
// sets it (the component clears it itself). A target or field that cannot be set is
// reported once and the demo stops.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/input/key_code.h"

namespace app {

class DemoKeyFlag : public engine::MonoBehaviour {
  ENGINE_OBJECT(DemoKeyFlag, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Component> target;
  std::string field;
  engine::KeyCode key = engine::KeyCode::None;
  bool whileHeld = true;

  void Update() override;
  static void Declare(engine::Declaration<DemoKeyFlag>& d);

 private:
  void Set(bool value);
};

}  // namespace app
