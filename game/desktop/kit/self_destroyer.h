#pragma once
// Components that remove objects when scene data asks: from an interface event or an
// animation event. Both destroy at the end of the frame, as the engine's Destroy does.
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SelfDestroyer : public engine::MonoBehaviour {
  ENGINE_OBJECT(SelfDestroyer, engine::MonoBehaviour)

 public:
  void DestroySelf();

  static void Declare(engine::Declaration<SelfDestroyer>& d);
};

class ChildClearer : public engine::MonoBehaviour {
  ENGINE_OBJECT(ChildClearer, engine::MonoBehaviour)

 public:
  // Its own transform when empty at the first clear.
  engine::Ref<engine::Transform> container;

  void Clear();

  static void Declare(engine::Declaration<ChildClearer>& d);
};

}  // namespace game
