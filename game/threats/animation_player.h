#pragma once
// Two clip names over a legacy animation; the first operation plays the second name and
// the second the first, as the menu's buttons expect.
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AnimationPlayer : public engine::MonoBehaviour {
  ENGINE_OBJECT(AnimationPlayer, engine::MonoBehaviour)

 public:
  std::string nameOne;
  std::string nameTwo;
  engine::Ref<engine::Animation> animation;

  // Plays nameTwo.
  void PlayFirst();
  // Plays nameOne.
  void PlaySecond();

  static void Declare(engine::Declaration<AnimationPlayer>& d);
};

}  // namespace game
