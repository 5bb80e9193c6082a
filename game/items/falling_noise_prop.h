#pragma once
// A prop that falls when the player walks under it or a scene event drops it, and alerts
// the killer on its first landing. Only the settings and the released flag that the
// held-item animator waits on are here so far.
#include "engine/core/behaviour.h"
#include "engine/physics/rigidbody.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;

class FallingNoiseProp : public engine::MonoBehaviour {
  ENGINE_OBJECT(FallingNoiseProp, engine::MonoBehaviour)

 public:
  engine::Ref<KillerAI> killer;
  engine::Ref<engine::Rigidbody> ownBody;
  bool armed = false;
  bool released = false;

  static void Declare(engine::Declaration<FallingNoiseProp>& d);
};

}  // namespace game
