#pragma once
// What an item's gate in scene data answers: whether it is open now. The item keeps the
// linked component as a plain reference and asks through AsOpenGate.
#include "engine/core/object.h"

namespace game {

class OpenGate {
 public:
  virtual ~OpenGate() = default;
  virtual bool IsOpen() const = 0;
};

// Null for null or for a component that is no gate.
inline const OpenGate* AsOpenGate(const engine::Object* linked) { return dynamic_cast<const OpenGate*>(linked); }

}  // namespace game
