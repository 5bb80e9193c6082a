#pragma once
// A beam's physics volume, declared with its settings because the occluders read its
// length scale; the collider it builds is not made yet.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LightShaftVolumeCollider : public engine::MonoBehaviour {
  ENGINE_OBJECT(LightShaftVolumeCollider, engine::MonoBehaviour)

 public:
  bool MakeTrigger = true;
  // Part of the beam length the volume covers.
  float LengthScale = 1.0f;

  static void Declare(engine::Declaration<LightShaftVolumeCollider>& d);
};

}  // namespace game
