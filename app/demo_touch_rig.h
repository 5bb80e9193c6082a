#pragma once
// Demo: switches the virtual input layer to its touch back-end, then shows the touch
// rig's controls (so they register there), and keeps the axes it reads each frame in
// fields for --show.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/declare.h"

namespace game {
class TouchControlsRig;
}

namespace app {

class DemoTouchRig : public engine::MonoBehaviour {
  ENGINE_OBJECT(DemoTouchRig, engine::MonoBehaviour)

 public:
  engine::Ref<game::TouchControlsRig> rig;
  std::string stickAxis = "Horizontal";
  std::string padHorizontalAxis = "Mouse X";
  std::string padVerticalAxis = "Mouse Y";
  std::string sliderAxis = "Vertical";

  float stick = 0.0f;
  float padHorizontal = 0.0f;
  float padVertical = 0.0f;
  float slider = 0.0f;

  void Start() override;
  void Update() override;
  static void Declare(engine::Declaration<DemoTouchRig>& d);
};

}  // namespace app
