#pragma once
// Turns two left presses inside the object within `interval` seconds of game time into a
// double click; each engine click may also pass on as a single click.
#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"
#include "engine/ui/event_system.h"

namespace game {

class DoubleClickDetector : public engine::MonoBehaviour,
                            public engine::IPointerClickHandler,
                            public engine::IPointerEnterHandler,
                            public engine::IPointerExitHandler {
  ENGINE_OBJECT(DoubleClickDetector, engine::MonoBehaviour)

 public:
  bool singleClickEnabled = false;
  float interval = 0.3f;
  engine::UnityEvent<> onDoubleClick;  // callers add their own listeners
  engine::UnityEvent<> onClick;
  bool pointerInside = false;
  bool waitingSecondClick = false;
  float firstClickTime = 0.0f;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void Update() override;

  static void Declare(engine::Declaration<DoubleClickDetector>& d);
};

}  // namespace game
