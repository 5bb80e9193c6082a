/*
 * Destroys its own object, or the children of a container, through methods that scene data can
 * call by name.
 */
#include "game/desktop/kit/self_destroyer.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"

using namespace engine;

namespace game {

void SelfDestroyer::Declare(Declaration<SelfDestroyer>& d) { d.Method("DestroySelf", &SelfDestroyer::DestroySelf); }

ENGINE_REGISTER(SelfDestroyer)

void SelfDestroyer::DestroySelf() { Object::Destroy(gameObject()); }

void ChildClearer::Declare(Declaration<ChildClearer>& d) {
  d.Field("container", &ChildClearer::container).Method("Clear", &ChildClearer::Clear);
}

ENGINE_REGISTER(ChildClearer)

void ChildClearer::Clear() {
  if (!container) container = transform();
  // Counting up works because Destroy waits for the frame's end, so the children keep their
  // indexes during the loop.
  for (int i = 0; i < container->childCount(); ++i) Object::Destroy(container->GetChild(i)->gameObject());
}

}  // namespace game
