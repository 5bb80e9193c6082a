/*
 * Relays events along a chain of hook-ups. OnEnable subscribes Raise to the event of every listed
 * object, OnDisable takes the subscriptions back, and Raise invokes this component's own event, to
 * which further hook-ups may be listening.
 */
#include "game/threats/level_scripts/listener_list_hookup.h"

#include "engine/core/exceptions.h"
#include "engine/data/declare.h"

namespace game {

// Built anew for adding and for removing, so both must name the same object and method for the
// removal to match.
engine::Delegate<> ListenerListHookup::Listener() { return engine::Delegate<>(this, &ListenerListHookup::Raise); }

void ListenerListHookup::OnEnable() {
  for (auto& go : objects) {
    go->SetActive(true);
    auto other = go->GetComponent<ListenerListHookup>();
    if (!other)
      throw engine::NullReferenceException("ListenerListHookup: '" + go->name() + "' has no ListenerListHookup to listen to");
    other->event.AddListener(Listener());
  }
}

void ListenerListHookup::OnDisable() {
  for (auto& go : objects) {
    // Objects that failed the hook-up, or are gone, hold nothing of ours.
    if (!go) continue;
    if (auto other = go->GetComponent<ListenerListHookup>()) other->event.RemoveListener(Listener());
  }
}

void ListenerListHookup::Raise() {
  if (raising_) return;
  raising_ = true;
  // The destructor clears the flag even if a listener throws; otherwise this hook-up would ignore
  // every later Raise.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{raising_};
  event.Invoke();
}

void ListenerListHookup::Declare(engine::Declaration<ListenerListHookup>& d) {
  d.Field("event", &ListenerListHookup::event)
      .Field("objects", &ListenerListHookup::objects)
      .Method("Raise", &ListenerListHookup::Raise);
}
ENGINE_REGISTER(ListenerListHookup)

}  // namespace game
