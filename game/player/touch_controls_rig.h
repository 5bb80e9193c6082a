#pragma once
// The root of the on-screen controls for the virtual input layer. Enabled, it hides its
// direct children, so the controls stay inert until something switches the relay to the
// touch back-end and shows them; at start it makes sure the scene has an event system.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class TouchControlsRig : public engine::MonoBehaviour {
  ENGINE_OBJECT(TouchControlsRig, engine::MonoBehaviour)

 public:
  static constexpr const char* kEventSystemName = "EventSystem";

  // Every direct child object active or not.
  void SetControlsActive(bool active);
  // The same, by a second name.
  void EnableControlRig(bool active) { SetControlsActive(active); }

  void OnEnable() override { SetControlsActive(false); }
  void Start() override;

  static void Declare(engine::Declaration<TouchControlsRig>& d);
};

}  // namespace game
