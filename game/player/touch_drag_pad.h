#pragma once
// An on-screen pad or button: held, toggled on each press, one-frame press and release
// pulses, and the finger's drag velocity. It can follow the finger while held and springs
// home on release.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/vector2.h"
#include "game/player/pointer_track.h"

namespace engine {
template <class C>
class Declaration;
class Canvas;
class CanvasGroup;
class EventTrigger;
class PointerEventData;
class RectTransform;
}  // namespace engine

namespace game {

class TouchDragPad : public engine::MonoBehaviour {
  ENGINE_OBJECT(TouchDragPad, engine::MonoBehaviour)

 public:
  static constexpr const char* kPressedPulse = "PressedPulse";
  static constexpr const char* kReleasedPulse = "ReleasedPulse";

  engine::Ref<engine::Canvas> canvas;
  float idleAlpha = 0.5f;
  float pressedAlpha = 1.0f;
  bool highlightWhenHeld = true;
  bool followPointer = false;

  bool held = false;
  bool toggled = false;
  bool pressedPulse = false;
  bool releasedPulse = false;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::EventTrigger> eventTrigger;
  engine::Vector2 dragVelocity;  // screen units per second
  PointerTrack pointer;
  engine::Vector2 homePosition;
  engine::Vector2 localPointer;
  engine::Ref<engine::RectTransform> rectTransform;

  bool IsHeld() const { return held; }
  bool IsToggled() const { return toggled; }
  bool WasPressed() const { return pressedPulse; }
  bool WasReleased() const { return releasedPulse; }
  engine::Vector2 GetDragDelta() const;

  void Setup();
  void RegisterTriggers();
  void OnDown(engine::PointerEventData& eventData);
  void OnDrag(engine::PointerEventData& eventData);
  void OnUp(engine::PointerEventData& eventData);
  engine::IEnumerator PressedPulse();
  engine::IEnumerator ReleasedPulse();
  void UpdatePad();

  void Start() override { Setup(); }
  void Update() override { UpdatePad(); }

  static void Declare(engine::Declaration<TouchDragPad>& d);
};

}  // namespace game
