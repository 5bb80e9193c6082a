/*
 * Translates event kinds between scene data and EventTriggerType, and passes the events an
 * EventTrigger receives to the listeners wired for them. The handler overrides in the class all
 * end in Fire, which walks the entries in list order and invokes those whose eventID matches.
 * Loading takes a name or a number, and saving prefers the name.
 */
#include "engine/ui/event_trigger.h"

#include "engine/data/declare.h"

namespace engine {

namespace {
// The index here is the enum's number, so the order must match EventTriggerType: "Drag" at index 5
// loads as value 5.
const char* const kNames[] = {"PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick",
                              "Drag", "Drop", "Scroll", "UpdateSelected", "Select", "Deselect", "Move",
                              "InitializePotentialDrag", "BeginDrag", "EndDrag", "Submit", "Cancel"};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
}  // namespace

void FieldCodec<EventTriggerType, void>::Load(EventTriggerType& v, const Json& j, LoadContext& ctx) {
  if (j.is_number_integer()) {
    const long long n = j.get<long long>();
    if (n < 0 || n >= kCount) ctx.Fail("no event kind " + std::to_string(n));
    v = static_cast<EventTriggerType>(n);
    return;
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    for (int i = 0; i < kCount; ++i)
      if (s == kNames[i]) {
        v = static_cast<EventTriggerType>(i);
        return;
      }
    ctx.Fail("unknown event kind '" + s + "'");
  }
  ctx.Fail("expected an event kind name or number");
}

Json FieldCodec<EventTriggerType, void>::Save(const EventTriggerType& v) {
  const int i = static_cast<int>(v);
  // A value outside the table is written as its bare number, which avoids reading past the names.
  return i >= 0 && i < kCount ? Json(kNames[i]) : Json(i);
}

void EventTrigger::Entry::Declare(Declaration<Entry>& d) {
  d.Field("eventID", &Entry::eventID).Field("callback", &Entry::callback);
}

void EventTrigger::Declare(Declaration<EventTrigger>& d) { d.Field("triggers", &EventTrigger::m_Triggers); }

ENGINE_REGISTER(EventTrigger)

void EventTrigger::Fire(EventTriggerType id, BaseEventData& data) {
  // A listener may change the list.
  for (size_t i = 0; i < m_Triggers.size(); ++i)
    if (m_Triggers[i].eventID == id) {
      // Invoking a copy keeps the listener list alive even if a listener erases this entry or
      // makes the vector reallocate.
      TriggerEvent callback = m_Triggers[i].callback;
      callback.Invoke(&data);
    }
}

}  // namespace engine
