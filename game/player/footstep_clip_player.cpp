/*
 * Picks clips by the tag of the surface the motor last touched and plays them on the caller's
 * source. Playing a footstep reorders the matching set, so the order of its clips is run-time
 * state and not a fixed list.
 */
#include "game/player/footstep_clip_player.h"

#include "engine/core/random.h"
#include "engine/data/declare.h"
#include "game/player/first_person_motor.h"

namespace game {

void SurfaceClipSet::Declare(engine::Declaration<SurfaceClipSet>& d) {
  d.Field("tag", &SurfaceClipSet::tag).Field("clips", &SurfaceClipSet::clips);
}

void FootstepClipPlayer::Awake() { motor = GetComponent<FirstPersonMotor>(); }

void FootstepClipPlayer::PlayFootstep(const engine::Ref<engine::AudioSource>& source) {
  const std::string& surface = motor->GetSurfaceTag();
  for (auto& set : clipSets) {
    if (set.tag != surface || set.clips.size() < 2) continue;
    // Slot 0 is left out and the upper bound is exclusive, so three clips draw 1 or 2; this is why
    // a set needs at least two.
    int i = engine::Random::Range(1, static_cast<int>(set.clips.size()));
    lastClipIndex = i;
    engine::Ref<engine::AudioClip> played = set.clips[static_cast<size_t>(i)];
    source->set_clip(played);
    source->Play();
    // The clip just heard moves to slot 0, which is never chosen.
    set.clips[static_cast<size_t>(i)] = set.clips[0];
    set.clips[0] = played;
  }
}

// Slot 0 holds the latest footstep once one has played, and the set's first listed clip before
// that.
void FootstepClipPlayer::PlayFirstClip(const engine::Ref<engine::AudioSource>& source) {
  const std::string& surface = motor->GetSurfaceTag();
  for (auto& set : clipSets) {
    if (set.tag != surface || set.clips.empty()) continue;
    source->set_clip(set.clips[0]);
    source->Play();
  }
}

void FootstepClipPlayer::Declare(engine::Declaration<FootstepClipPlayer>& d) {
  d.Field("jumpClip", &FootstepClipPlayer::jumpClip)
      .Field("landClip", &FootstepClipPlayer::landClip)
      .Field("clipSets", &FootstepClipPlayer::clipSets);
}
ENGINE_REGISTER(FootstepClipPlayer)

}  // namespace game
