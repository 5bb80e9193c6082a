#pragma once
// An invisible area that reports the finger's drag velocity while it is held; its canvas
// group is made fully transparent, but it still takes pointer events.
#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"
#include "game/player/pointer_track.h"

namespace engine {
template <class C>
class Declaration;
class CanvasGroup;
class EventTrigger;
class PointerEventData;
}  // namespace engine

namespace game {

class TouchLookArea : public engine::MonoBehaviour {
  ENGINE_OBJECT(TouchLookArea, engine::MonoBehaviour)

 public:
  bool held = false;
  engine::Vector2 dragVelocity;
  PointerTrack pointer;
  engine::Ref<engine::EventTrigger> eventTrigger;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  bool IsHeld() const { return held; }
  engine::Vector2 GetDragDelta() const;

  void OnDown(engine::PointerEventData& eventData);
  void OnDrag(engine::PointerEventData& eventData);
  void OnEndDrag(engine::PointerEventData& eventData);

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<TouchLookArea>& d);
};

}  // namespace game
