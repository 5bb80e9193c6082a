#pragma once
// On-screen sticks for the virtual input layer. DragStick: the control follows the
// pointer up to `travel` screen units from where it started, and its offset / travel is
// the axis value. TouchPadInput: the direction from a centre to the pressing finger,
// as unit axis values. Both drive one or two axes by `axisUse`: 0 both, 1 horizontal
// only, 2 vertical only.
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/event_system.h"
#include "game/player/input_backend.h"

namespace engine {
template <class C>
class Declaration;
class Image;
}  // namespace engine

namespace game {

// The one or two axis records a stick registers.
struct StickAxes {
  bool usesHorizontal = false;
  bool usesVertical = false;
  std::shared_ptr<RelayAxis> horizontal;
  std::shared_ptr<RelayAxis> vertical;

  void Register(int axisUse, const std::string& horizontalName, const std::string& verticalName);
  void Set(float x, float y) const;
};

class DragStick : public engine::MonoBehaviour,
                  public engine::IPointerDownHandler,
                  public engine::IDragHandler,
                  public engine::IPointerUpHandler {
  ENGINE_OBJECT(DragStick, engine::MonoBehaviour)

 public:
  int travel = 100;
  int axisUse = 0;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  engine::Vector3 startPosition;
  StickAxes axes;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  // Nothing to do, but the event system sends the release only to what took the press.
  void OnPointerDown(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void UpdateAxes(const engine::Vector3& position) const;

  static void Declare(engine::Declaration<DragStick>& d);
};

class TouchPadInput : public engine::MonoBehaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
  ENGINE_OBJECT(TouchPadInput, engine::MonoBehaviour)

 public:
  int axisUse = 0;
  int centreMode = 0;  // 0 fixed at the pad, 1 at the press point, 2 the previous touch position
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  float horizontalGain = 1.0f;
  float verticalGain = 1.0f;
  StickAxes axes;
  bool dragging = false;
  int pointerId = -1;
  engine::Vector2 previousTouchPosition;
  engine::Vector3 centre;
  engine::Ref<engine::Image> image;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  // Normalised again, so the gains turn the direction but never change its length.
  void UpdateAxes(engine::Vector3 v) const;

  static void Declare(engine::Declaration<TouchPadInput>& d);
};

}  // namespace game
