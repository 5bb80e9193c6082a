#pragma once
// Demo: rolls a die from the seeded generator at start and on a key.
#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/input/key_code.h"

namespace app {

class DemoDice : public engine::MonoBehaviour {
  ENGINE_OBJECT(DemoDice, engine::MonoBehaviour)

 public:
  int sides = 6;
  engine::KeyCode rollKey = engine::KeyCode::R;
  int last = 0;

  void Start() override;
  void Update() override;
  void Roll();
  static void Declare(engine::Declaration<DemoDice>& d);
};

}  // namespace app
