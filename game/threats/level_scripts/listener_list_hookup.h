#pragma once
// Chains scene events: while enabled, raising the event of any listed object's hook-up
// also raises this one's, which can chain further.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ListenerListHookup : public engine::MonoBehaviour {
  ENGINE_OBJECT(ListenerListHookup, engine::MonoBehaviour)

 public:
  engine::UnityEvent<> event;
  std::vector<engine::Ref<engine::GameObject>> objects;

  // Switches each listed object on and listens to its event; an object without a hook-up
  // fails here, and the ones before it stay hooked up.
  void OnEnable() override;
  void OnDisable() override;
  // What the listener does. A chain that loops back stops at a hook-up already raising.
  void Raise();

  static void Declare(engine::Declaration<ListenerListHookup>& d);

 private:
  engine::Delegate<> Listener();
  bool raising_ = false;
};

}  // namespace game
