#pragma once
// Shows one of two objects by a toggle's state, following it while enabled.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ToggleObjectSwitch : public engine::MonoBehaviour {
  ENGINE_OBJECT(ToggleObjectSwitch, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::GameObject> offObject;
  engine::Ref<engine::GameObject> onObject;

  // Without the toggle or onObject: one error, and both objects stay as they are.
  void OnEnable() override;
  void OnDisable() override;
  void Apply(bool on);
  void ShowOff() { Apply(false); }
  void ShowOn() { Apply(true); }

  static void Declare(engine::Declaration<ToggleObjectSwitch>& d);
};

}  // namespace game
