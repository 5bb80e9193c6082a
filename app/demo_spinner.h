#pragma once
// Demo: turns about its y axis with the frame time and reports its angle; a key or a
// button (through Reverse) turns it the other way.
#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/input/key_code.h"

namespace app {

class DemoSpinner : public engine::MonoBehaviour {
  ENGINE_OBJECT(DemoSpinner, engine::MonoBehaviour)

 public:
  float speed = 90.0f;       // degrees per second
  float reportEvery = 1.0f;  // seconds between reports; 0 for none
  engine::KeyCode reverseKey = engine::KeyCode::Space;
  float angle = 0.0f;

  void Update() override;
  void Reverse();
  static void Declare(engine::Declaration<DemoSpinner>& d);

 private:
  float sinceReport_ = 0.0f;
};

}  // namespace app
