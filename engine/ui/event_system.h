#pragma once
// Interface events: event data, handler interfaces, their dispatch to the components of
// an object (ExecuteEvents), and the scene's EventSystem that turns the mouse into them.
// A scene needs one EventSystem object, and each canvas that takes the pointer a
// GraphicRaycaster. Components take events by also deriving from a handler interface:
//
//   class StartButton : public MonoBehaviour, public IPointerClickHandler {
//     void OnPointerClick(PointerEventData& eventData) override;
//   };
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera;
class GraphicRaycaster;
template <class C>
class Declaration;

// One hit of a pointer raycast, front first once sorted.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<GraphicRaycaster> module;
  float distance = 0.0f;
  int index = 0;
  int depth = 0;
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
  bool isValid() const { return module && gameObject; }
  void Clear() { *this = RaycastResult(); }
};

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

  // The object the pointer is over, and every object that got an enter for it.
  Ref<GameObject> pointerEnter;
  std::vector<Ref<GameObject>> hovered;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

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
  bool IsPointerMoving() const { return delta_.sqrMagnitude() > 0.0f; }
  bool IsScrolling() const { return scrollDelta_.sqrMagnitude() > 0.0f; }
  // The cameras of the current and the press raycast (null for overlay canvases).
  Ref<Camera> enterEventCamera() const;
  Ref<Camera> pressEventCamera() const;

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
  // The object that will get the click if the release is over it.
  Ref<GameObject> pointerClick() const { return pointerClick_; }
  void set_pointerClick(const Ref<GameObject>& go) { pointerClick_ = go; }

 private:
  int pointerId_ = -1;
  Vector2 position_, delta_, pressPosition_, scrollDelta_;
  InputButton button_ = InputButton::Left;
  int clickCount_ = 0;
  float clickTime_ = 0.0f;
  bool eligibleForClick_ = false;
  bool dragging_ = false;
  bool useDragThreshold_ = true;
  Ref<GameObject> pointerPress_, lastPress_, rawPointerPress_, pointerDrag_, pointerClick_;
};

// Handlers derive virtually so one component can take several kinds of event.
class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

#define ENGINE_UI_HANDLER(Interface, Method, Data)              \
  class Interface : public virtual IEventSystemHandler {       \
   public:                                                    \
    virtual void Method(Data& eventData) = 0;                 \
  };
ENGINE_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
ENGINE_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
ENGINE_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
ENGINE_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
ENGINE_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
ENGINE_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
ENGINE_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
ENGINE_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
ENGINE_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
ENGINE_UI_HANDLER(IDropHandler, OnDrop, PointerEventData)
ENGINE_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
ENGINE_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
ENGINE_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
#undef ENGINE_UI_HANDLER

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

#define ENGINE_UI_FUNCTION(Name, Interface, Method, Data)                                   \
  static EventFunction<Interface> Name() {                                                 \
    return [](Interface& h, BaseEventData& d) { h.Method(ValidateEventData<Data>(d)); };   \
  }
  ENGINE_UI_FUNCTION(pointerEnterHandler, IPointerEnterHandler, OnPointerEnter, PointerEventData)
  ENGINE_UI_FUNCTION(pointerExitHandler, IPointerExitHandler, OnPointerExit, PointerEventData)
  ENGINE_UI_FUNCTION(pointerDownHandler, IPointerDownHandler, OnPointerDown, PointerEventData)
  ENGINE_UI_FUNCTION(pointerUpHandler, IPointerUpHandler, OnPointerUp, PointerEventData)
  ENGINE_UI_FUNCTION(pointerClickHandler, IPointerClickHandler, OnPointerClick, PointerEventData)
  ENGINE_UI_FUNCTION(initializePotentialDrag, IInitializePotentialDragHandler, OnInitializePotentialDrag,
                     PointerEventData)
  ENGINE_UI_FUNCTION(beginDragHandler, IBeginDragHandler, OnBeginDrag, PointerEventData)
  ENGINE_UI_FUNCTION(dragHandler, IDragHandler, OnDrag, PointerEventData)
  ENGINE_UI_FUNCTION(endDragHandler, IEndDragHandler, OnEndDrag, PointerEventData)
  ENGINE_UI_FUNCTION(dropHandler, IDropHandler, OnDrop, PointerEventData)
  ENGINE_UI_FUNCTION(scrollHandler, IScrollHandler, OnScroll, PointerEventData)
  ENGINE_UI_FUNCTION(selectHandler, ISelectHandler, OnSelect, BaseEventData)
  ENGINE_UI_FUNCTION(deselectHandler, IDeselectHandler, OnDeselect, BaseEventData)
#undef ENGINE_UI_FUNCTION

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

#define ENGINE_UI_FOR(Interface, Name)                                    \
  template <>                                                             \
  inline EventFunction<Interface> ExecuteEvents::FunctionFor<Interface>() { \
    return Name();                                                        \
  }
ENGINE_UI_FOR(IPointerEnterHandler, pointerEnterHandler)
ENGINE_UI_FOR(IPointerExitHandler, pointerExitHandler)
ENGINE_UI_FOR(IPointerDownHandler, pointerDownHandler)
ENGINE_UI_FOR(IPointerUpHandler, pointerUpHandler)
ENGINE_UI_FOR(IPointerClickHandler, pointerClickHandler)
ENGINE_UI_FOR(IInitializePotentialDragHandler, initializePotentialDrag)
ENGINE_UI_FOR(IBeginDragHandler, beginDragHandler)
ENGINE_UI_FOR(IDragHandler, dragHandler)
ENGINE_UI_FOR(IEndDragHandler, endDragHandler)
ENGINE_UI_FOR(IDropHandler, dropHandler)
ENGINE_UI_FOR(IScrollHandler, scrollHandler)
ENGINE_UI_FOR(ISelectHandler, selectHandler)
ENGINE_UI_FOR(IDeselectHandler, deselectHandler)
#undef ENGINE_UI_FOR

// A complete click on `target` without a pointer over it (scripted input, tests): down,
// up and click, each to the first object upwards that handles it.
void SimulateClick(GameObject& target, PointerEventData& data);

// The scene's event system: once a frame (its Update) it reads the mouse (Input), casts
// it through every active GraphicRaycaster, front to back, and delivers to the nearest
// handler up the parent chain, as the engine's standalone input module does:
// - enter and exit as the object under the pointer changes (exit up to the common
//   parent, enter down from it); nothing is under a locked cursor;
// - per button (left, right, middle; each its own PointerEventData): down on press, up on
//   release to the pressed object, click when the release is over the object that took
//   the press's click; presses on the same object less than 0.3 s apart count up
//   clickCount (a double click is 2);
// - a drag starts once the pointer has moved pixelDragThreshold pixels from the press:
//   begin-drag, then drag on every move, end-drag (and drop on the object below) on
//   release; a drag cancels the click;
// - scroll goes to the scroll handler under the pointer.
// While fingers touch the screen the touches take the mouse's place: each finger is its
// own pointer (pointerId = finger id) with down when it touches, drag as it moves, up,
// click and end-drag when it lifts or is cancelled, and enter and exit over what it
// touches, so two controls can be held at once. The mouse pointers rest meanwhile.
// The first enabled event system is `current`; only it processes.
class EventSystem : public MonoBehaviour {
  ENGINE_OBJECT(EventSystem, MonoBehaviour)

 public:
  static Ref<EventSystem> current();

  int pixelDragThreshold() const { return m_DragThreshold; }
  void set_pixelDragThreshold(int v) { m_DragThreshold = v; }
  bool sendNavigationEvents() const { return m_SendNavigationEvents; }
  Ref<GameObject> currentSelectedGameObject() const;
  void SetSelectedGameObject(const Ref<GameObject>& go);
  // A selectable selecting or dropping itself: the one selection follows it, with no
  // events sent (the selectable sends its own).
  static void NoteSelected(const Ref<GameObject>& go);
  static void NoteDeselected(const Ref<GameObject>& go);

  // Every hit under the pointer's position, front first.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  // Whether the pointer was over an interface object at the last pass.
  bool IsPointerOverGameObject() const;
  // The pointer of a mouse button (0 left, 1 right, 2 middle) as the last pass left it.
  const PointerEventData& pointerData(int button) const;
  // The pointer of a finger still down at the last pass, or null.
  const PointerEventData* touchPointerData(int fingerId) const;

  // One pass over this frame's pointer input; Update runs it.
  void Process();

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Declare(Declaration<EventSystem>& d);

 private:
  void ProcessPress(PointerEventData& data, bool pressed, bool released);
  // `touch`: a finger drags whatever the cursor's lock.
  void ProcessDrag(PointerEventData& data, bool touch = false);
  void ProcessTouches();
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);

  int m_DragThreshold = 10;
  bool m_SendNavigationEvents = true;
  PointerEventData m_Pointers[3];
  std::map<int, PointerEventData> m_Touches;  // by finger id
  bool m_HavePosition = false;
};

}  // namespace engine
