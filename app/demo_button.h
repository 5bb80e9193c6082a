#pragma once
// Demo: an interface button. Counts clicks and raises onClick, whose listeners come
// from scene data.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"
#include "engine/ui/event_system.h"

namespace app {

class DemoButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
  ENGINE_OBJECT(DemoButton, engine::MonoBehaviour)

 public:
  std::string label = "Button";
  engine::UnityEvent<> onClick;
  int clicks = 0;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  static void Declare(engine::Declaration<DemoButton>& d);
};

}  // namespace app
