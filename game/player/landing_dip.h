#pragma once
// A short vertical dip of the camera after landing: down to the dip depth and back, each
// half over the dip time, stepped with the physics. Stopped midway, it keeps its offset.
#include "engine/core/coroutine.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LandingDip {
 public:
  float dipTime = 0.0f;
  float dipDepth = 0.0f;
  float offset = 0.0f;  // run time

  engine::IEnumerator RunDip();
  float CurrentOffset() const { return offset; }

  static void Declare(engine::Declaration<LandingDip>& d);
};

}  // namespace game
