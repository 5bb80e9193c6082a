/*
 * Each operation passes one stored clip name to the legacy animation and keeps no state of its
 * own; animation is used unchecked, so it must be assigned before either runs.
 */
#include "game/threats/animation_player.h"

#include "engine/data/declare.h"

namespace game {

void AnimationPlayer::PlayFirst() { animation->Play(nameTwo); }
void AnimationPlayer::PlaySecond() { animation->Play(nameOne); }

void AnimationPlayer::Declare(engine::Declaration<AnimationPlayer>& d) {
  d.Field("nameOne", &AnimationPlayer::nameOne)
      .Field("nameTwo", &AnimationPlayer::nameTwo)
      .Field("animation", &AnimationPlayer::animation)
      .Method("PlayFirst", &AnimationPlayer::PlayFirst)
      .Method("PlaySecond", &AnimationPlayer::PlaySecond);
}

ENGINE_REGISTER(AnimationPlayer)

}  // namespace game
