#pragma once
// Passes pointer events on to the event trigger of its object, which it switches off so
// the event system no longer reaches it; the exit goes on only after 0.1 s without a new
// enter, so moving across the object's parts does not flicker.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/data/declare.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"

namespace game {

class HoverExitRelay : public engine::MonoBehaviour,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler,
                       public engine::IPointerClickHandler {
  ENGINE_OBJECT(HoverExitRelay, engine::MonoBehaviour)

 public:
  static constexpr const char* kExitRoutine = "ExitLater";
  static constexpr float kExitDelay = 0.1f;

  engine::Ref<engine::EventTrigger> trigger;
  bool pointerInside = false;

  void Start() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  engine::IEnumerator ExitLater(engine::PointerEventData eventData);

  static void Declare(engine::Declaration<HoverExitRelay>& d);
};

}  // namespace game
