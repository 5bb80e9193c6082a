#pragma once
// Interface events: event data, handler interfaces and their dispatch to the components
// of an object (ExecuteEvents). Components take events by also deriving from a handler
// interface:
//
//   class StartButton : public MonoBehaviour, public IPointerClickHandler {
//     void OnPointerClick(PointerEventData& eventData) override;
//   };
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/vector2.h"

namespace engine {

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };
  enum class FramePressState { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };

  // Objects the pointer is over, innermost first.
  Ref<GameObject> pointerEnter;
  std::vector<Ref<GameObject>> hovered;

  int pointerId() const { return pointerId_; }
  void set_pointerId(int v) { pointerId_ = v; }
  Vector2 position() const { return position_; }
  void set_position(const Vector2& v) { position_ = v; }
  Vector2 delta() const { return delta_; }
  void set_delta(const Vector2& v) { delta_ = v; }
  Vector2 pressPosition() const { return pressPosition_; }
  void set_pressPosition(const Vector2& v) { pressPosition_ = v; }
  Vector2 scrollDelta() const { return scrollDelta_; }
  void set_scrollDelta(const Vector2& v) { scrollDelta_ = v; }
  InputButton button() const { return button_; }
  void set_button(InputButton b) { button_ = b; }
  int clickCount() const { return clickCount_; }
  void set_clickCount(int v) { clickCount_ = v; }
  float clickTime() const { return clickTime_; }
  void set_clickTime(float v) { clickTime_ = v; }
  bool eligibleForClick() const { return eligibleForClick_; }
  void set_eligibleForClick(bool v) { eligibleForClick_ = v; }
  bool dragging() const { return dragging_; }
  void set_dragging(bool v) { dragging_ = v; }
  bool useDragThreshold() const { return useDragThreshold_; }
  void set_useDragThreshold(bool v) { useDragThreshold_ = v; }

  // The object that took the press; setting another keeps the old one as lastPress.
  Ref<GameObject> pointerPress() const { return pointerPress_; }
  void set_pointerPress(const Ref<GameObject>& go) {
    if (pointerPress_ == go) return;
    lastPress_ = pointerPress_;
    pointerPress_ = go;
  }
  Ref<GameObject> lastPress() const { return lastPress_; }
  // The object under the pointer at the press, whether or not it handles presses.
  Ref<GameObject> rawPointerPress() const { return rawPointerPress_; }
  void set_rawPointerPress(const Ref<GameObject>& go) { rawPointerPress_ = go; }
  Ref<GameObject> pointerDrag() const { return pointerDrag_; }
  void set_pointerDrag(const Ref<GameObject>& go) { pointerDrag_ = go; }

 private:
  int pointerId_ = -1;
  Vector2 position_, delta_, pressPosition_, scrollDelta_;
  InputButton button_ = InputButton::Left;
  int clickCount_ = 0;
  float clickTime_ = 0.0f;
  bool eligibleForClick_ = false;
  bool dragging_ = false;
  bool useDragThreshold_ = true;
  Ref<GameObject> pointerPress_, lastPress_, rawPointerPress_, pointerDrag_;
};

// Handlers derive virtually so one component can take several kinds of event.
class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

template <class H>
using EventFunction = void (*)(H& handler, BaseEventData& eventData);

class ExecuteEvents {
 public:
  // Throws ArgumentException when the data is not a T.
  template <class T>
  static T& ValidateEventData(BaseEventData& data) {
    if (auto* p = dynamic_cast<T*>(&data)) return *p;
    throw ArgumentException("Invalid type: " + std::string(typeid(data).name()) +
                            " passed to event expecting " + typeid(T).name());
  }

  static EventFunction<IPointerDownHandler> pointerDownHandler() {
    return [](IPointerDownHandler& h, BaseEventData& d) {
      h.OnPointerDown(ValidateEventData<PointerEventData>(d));
    };
  }
  static EventFunction<IPointerUpHandler> pointerUpHandler() {
    return
        [](IPointerUpHandler& h, BaseEventData& d) { h.OnPointerUp(ValidateEventData<PointerEventData>(d)); };
  }
  static EventFunction<IPointerClickHandler> pointerClickHandler() {
    return [](IPointerClickHandler& h, BaseEventData& d) {
      h.OnPointerClick(ValidateEventData<PointerEventData>(d));
    };
  }

  // The handler interface's own function (OnPointerClick for IPointerClickHandler...).
  template <class H>
  static EventFunction<H> FunctionFor();

  // Calls `fn` on every active and enabled component of `target` implementing H, in
  // component order; a handler that throws is logged and the others still run. True
  // when there was any such component.
  template <class H>
  static bool Execute(GameObject& target, BaseEventData& data, EventFunction<H> fn) {
    std::vector<Ref<Component>> handlers;
    GetEventList<H>(target, handlers);
    for (auto& ref : handlers) {
      Component* c = ref.get();
      if (!c) continue;  // destroyed by an earlier handler
      H* h = dynamic_cast<H*>(c);
      World::Guard(c, [&] { fn(*h, data); });
    }
    return !handlers.empty();
  }
  template <class H>
  static bool Execute(GameObject& target, BaseEventData& data) {
    return Execute<H>(target, data, FunctionFor<H>());
  }

  // Executes on the first object, from `root` up through its parents, that has a
  // handler; returns that object, or null.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject& root, BaseEventData& data, EventFunction<H> fn) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = &root; g; g = g->ParentObject()) chain.emplace_back(g);
    for (auto& ref : chain)
      if (GameObject* g = ref.get(); g && Execute<H>(*g, data, fn)) return g;
    return nullptr;
  }
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject& root, BaseEventData& data) {
    return ExecuteHierarchy<H>(root, data, FunctionFor<H>());
  }

  template <class H>
  static bool CanHandleEvent(const GameObject& go) {
    std::vector<Ref<Component>> handlers;
    GetEventList<H>(go, handlers);
    return !handlers.empty();
  }

  // The object ExecuteHierarchy would reach, without executing anything.
  template <class H>
  static GameObject* GetEventHandler(GameObject& root) {
    for (GameObject* g = &root; g; g = g->ParentObject())
      if (CanHandleEvent<H>(*g)) return g;
    return nullptr;
  }

 private:
  static bool ShouldSendToComponent(const Component& c) {
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->isActiveAndEnabled();
    return c.gameObjectPtr()->activeInHierarchy();
  }
  template <class H>
  static void GetEventList(const GameObject& go, std::vector<Ref<Component>>& out) {
    for (auto& c : go.GetAllComponents())
      if (c && dynamic_cast<H*>(c.get()) && ShouldSendToComponent(*c)) out.push_back(c);
  }
};

template <>
inline EventFunction<IPointerDownHandler> ExecuteEvents::FunctionFor<IPointerDownHandler>() {
  return pointerDownHandler();
}
template <>
inline EventFunction<IPointerUpHandler> ExecuteEvents::FunctionFor<IPointerUpHandler>() {
  return pointerUpHandler();
}
template <>
inline EventFunction<IPointerClickHandler> ExecuteEvents::FunctionFor<IPointerClickHandler>() {
  return pointerClickHandler();
}

// A complete click on `target` without a pointer over it (scripted input, tests): down,
// up and click, each to the first object upwards that handles it.
void SimulateClick(GameObject& target, PointerEventData& data);

}  // namespace engine
