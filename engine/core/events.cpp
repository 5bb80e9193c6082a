/*
 * Calls the listeners bound in scene data, in list order, finding each method by name and argument
 * count on the target's type at every invoke.
 */
#include "engine/core/events.h"

#include "engine/core/world.h"

namespace engine {

void UnityEventBase::InvokePersistent(const std::any* eventArg) const {
  // Copy: a listener may rewire the event.
  auto calls = persistent_;
  for (auto& call : calls) {
    if (call.callState == UnityEventCallState::Off) continue;
    Object* target = call.target.get();
    if (!target || call.methodName.empty()) continue;
    const std::any* arg = nullptr;
    int arity = 0;
    switch (call.mode) {
      case PersistentListenerMode::EventDefined:
        arg = eventArg;
        // An event without an argument looks for a method that takes none.
        arity = eventArg ? 1 : 0;
        break;
      case PersistentListenerMode::Void: break;
      default:
        // The other modes pass the value stored with the call and ignore the event's own.
        arg = &call.argument;
        arity = 1;
        break;
    }
    const MethodInfo* m = target->GetType().FindMethod(call.methodName, arity);
    if (!m) {
      Debug::LogError("missing method " + target->GetType().name + "." + call.methodName +
                          " bound to an interface event", target);
      continue;
    }
    World::Guard(target, [&] { m->call(*target, arity ? arg : nullptr); });
  }
}

}  // namespace engine
