#pragma once
// An on-screen button that steps a virtual axis towards its target on each press event
// and back towards 0 on each release event (one step per pointer event). Buttons on one
// axis name share one record; disabling any of them removes it.
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/event_system.h"
#include "game/player/input_backend.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AxisStepButton : public engine::MonoBehaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
  ENGINE_OBJECT(AxisStepButton, engine::MonoBehaviour)

 public:
  std::string axisName = "Horizontal";
  float targetValue = 1.0f;
  float stepSpeed = 3.0f;
  std::shared_ptr<RelayAxis> axis;

  void OnEnable() override;
  void OnDisable() override;
  void OnPress();
  void OnRelease();
  void OnPointerDown(engine::PointerEventData&) override { OnPress(); }
  void OnPointerUp(engine::PointerEventData&) override { OnRelease(); }

  static void Declare(engine::Declaration<AxisStepButton>& d);
};

}  // namespace game
