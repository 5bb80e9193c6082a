/*
 * Puts the virtual input layer on touch, shows the rig and then copies four axis values into
 * fields every frame. The fields are declared read-only because Update overwrites them.
 */
#include "app/demo_touch_rig.h"

#include "game/player/input_relay.h"
#include "game/player/touch_controls_rig.h"

namespace app {

using namespace engine;
using game::InputRelay;

void DemoTouchRig::Declare(Declaration<DemoTouchRig>& d) {
  d.Field("rig", &DemoTouchRig::rig)
      .Field("stickAxis", &DemoTouchRig::stickAxis)
      .Field("padHorizontalAxis", &DemoTouchRig::padHorizontalAxis)
      .Field("padVerticalAxis", &DemoTouchRig::padVerticalAxis)
      .Field("sliderAxis", &DemoTouchRig::sliderAxis)
      .ReadOnly("stick", &DemoTouchRig::stick)
      .ReadOnly("padHorizontal", &DemoTouchRig::padHorizontal)
      .ReadOnly("padVertical", &DemoTouchRig::padVertical)
      .ReadOnly("slider", &DemoTouchRig::slider);
}
ENGINE_REGISTER(DemoTouchRig)

void DemoTouchRig::Start() {
  // Must come before the controls are shown: they register with the back-end that is current at
  // that moment, and Update reads the axes from the touch one.
  InputRelay::SwitchBackend(game::InputBackendKind::Touch);
  rig->SetControlsActive(true);
}

void DemoTouchRig::Update() {
  // Axes are looked up by name, so these strings have to agree with the names the rig's controls
  // use.
  stick = InputRelay::GetAxis(stickAxis);
  padHorizontal = InputRelay::GetAxis(padHorizontalAxis);
  padVertical = InputRelay::GetAxis(padVerticalAxis);
  slider = InputRelay::GetAxis(sliderAxis);
}

}  // namespace app
