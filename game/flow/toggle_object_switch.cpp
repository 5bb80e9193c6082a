/*
 * Keeps two objects in opposite active states according to a toggle. OnEnable subscribes and
 * OnDisable unsubscribes, so changes are followed only while the component is enabled.
 */
#include "game/flow/toggle_object_switch.h"

#include "engine/core/log.h"
#include "engine/data/declare.h"

namespace game {

void ToggleObjectSwitch::OnEnable() {
  if (!toggle || !onObject) {
    engine::Debug::LogError("ToggleObjectSwitch needs its toggle and its on object", this);
    return;
  }
  toggle->onValueChanged().AddListener({this, &ToggleObjectSwitch::Apply});
  // The listener hears only later changes, so the current state is applied once here, which also
  // catches changes made while disabled.
  Apply(toggle->isOn());
}

void ToggleObjectSwitch::OnDisable() {
  // Removal names the same object and method pair that OnEnable added.
  if (toggle) toggle->onValueChanged().RemoveListener({this, &ToggleObjectSwitch::Apply});
}

void ToggleObjectSwitch::Apply(bool on) {
  offObject->SetActive(!on);
  onObject->SetActive(on);
}

void ToggleObjectSwitch::Declare(engine::Declaration<ToggleObjectSwitch>& d) {
  d.Field("toggle", &ToggleObjectSwitch::toggle)
      .Field("offObject", &ToggleObjectSwitch::offObject)
      .Field("onObject", &ToggleObjectSwitch::onObject)
      .Method("Apply", &ToggleObjectSwitch::Apply)
      .Method("ShowOff", &ToggleObjectSwitch::ShowOff)
      .Method("ShowOn", &ToggleObjectSwitch::ShowOn);
}

ENGINE_REGISTER(ToggleObjectSwitch)

}  // namespace game
