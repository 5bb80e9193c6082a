#pragma once
// What an item's gate in scene data answers: whether it is open now. The item keeps the
// linked component as a plain reference and asks through AsOpenGate.
#include "engine/core/exceptions.h"
#include "engine/core/object.h"

namespace game {

class OpenGate {
 public:
  virtual ~OpenGate() = default;
  virtual bool IsOpen() const = 0;
};

// Null for null or for a component that is no gate.
inline const OpenGate* AsOpenGate(const engine::Object* linked) { return dynamic_cast<const OpenGate*>(linked); }

// Whether a gate set in scene data is open; an unset or wrong link is a setting fault.
template <class R>
bool GateIsOpen(const R& linked) {
  const OpenGate* gate = AsOpenGate(linked.get());
  if (!gate) throw engine::NullReferenceException("the item's gate is not set to a gate");
  return gate->IsOpen();
}

}  // namespace game
