#pragma once
// An openable hiding place, as far as the killer meets it: open or closed, opened by
// Interact, and able to wake a killer still waiting for its first patrol. The door
// animation, collider switching, sounds, box resizing and carving come with the hiding
// spots themselves; so does the interactable-item root this will derive from.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;

class HidingSpot : public engine::MonoBehaviour {
  ENGINE_OBJECT(HidingSpot, engine::MonoBehaviour)

 public:
  bool startsClosed = true;
  bool wakeKiller = false;
  bool open = false;
  engine::Ref<KillerAI> killer;

  void Awake() override;
  void Start() override;
  // Toggles: closes an open spot, opens a closed one.
  virtual void Interact();
  void Open();
  void Close();

  static void Declare(engine::Declaration<HidingSpot>& d);
};

}  // namespace game
