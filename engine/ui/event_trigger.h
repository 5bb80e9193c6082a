#pragma once
// Listeners for interface events wired in scene data: each entry names an event kind and
// the listeners it calls with the event's data. Like the engine's, a trigger takes every
// kind of pointer event on its object, so events do not pass on to its parents.
//
//   { "type": "EventTrigger", "fields": { "triggers": [
//       { "eventID": "PointerEnter", "callback": [ { "target": 12, "method": "Show" } ] } ] } }
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/data/field_codec.h"
#include "engine/ui/event_system.h"

namespace engine {

template <class C>
class Declaration;

enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};

// Written in data by name ("PointerClick") or by the engine's number.
template <>
struct FieldCodec<EventTriggerType, void> {
  static void Load(EventTriggerType& v, const Json& j, LoadContext& ctx);
  static Json Save(const EventTriggerType& v);
  static void Clone(EventTriggerType& d, const EventTriggerType& s, const CloneContext&) { d = s; }
};

class EventTrigger : public MonoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
  ENGINE_OBJECT(EventTrigger, MonoBehaviour)

 public:
  using TriggerEvent = UnityEvent<BaseEventData*>;
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    TriggerEvent callback;
    static void Declare(Declaration<Entry>& d);
  };

  std::vector<Entry>& triggers() { return m_Triggers; }

  void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override {
    Fire(EventTriggerType::InitializePotentialDrag, e);
  }
  void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Fire(EventTriggerType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Fire(EventTriggerType::Scroll, e); }
  void OnSelect(BaseEventData& e) override { Fire(EventTriggerType::Select, e); }
  void OnDeselect(BaseEventData& e) override { Fire(EventTriggerType::Deselect, e); }

  static void Declare(Declaration<EventTrigger>& d);

 private:
  void Fire(EventTriggerType id, BaseEventData& data);
  std::vector<Entry> m_Triggers;
};

}  // namespace engine
