#pragma once
#include "engine/core/events.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(Button, Selectable)

 public:
  UnityEvent<>& onClick() { return m_OnClick; }

  // A left click on an active, interactable button raises onClick.
  void OnPointerClick(PointerEventData& eventData) override;

  static void Declare(Declaration<Button>& d);

 private:
  void Press();
  UnityEvent<> m_OnClick;
};

}  // namespace engine
