#pragma once
// The player's sound clips: the jump and landing clips the motor plays, and one clip set
// per surface tag for the footsteps of the camera motion.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class FirstPersonMotor;

struct SurfaceClipSet {
  std::string tag = "Untagged";
  std::vector<engine::Ref<engine::AudioClip>> clips;

  static void Declare(engine::Declaration<SurfaceClipSet>& d);
};

class FootstepClipPlayer : public engine::MonoBehaviour {
  ENGINE_OBJECT(FootstepClipPlayer, engine::MonoBehaviour)

 public:
  engine::Ref<engine::AudioClip> jumpClip;
  engine::Ref<engine::AudioClip> landClip;
  std::vector<SurfaceClipSet> clipSets;

  engine::Ref<FirstPersonMotor> motor;
  int lastClipIndex = 0;

  void Awake() override;
  // Every set of the motor's surface tag plays a random clip other than the one heard
  // last; a set of fewer than two clips has nothing to choose and stays silent.
  void PlayFootstep(const engine::Ref<engine::AudioSource>& source);
  // Every set of the motor's surface tag plays its first clip.
  void PlayFirstClip(const engine::Ref<engine::AudioSource>& source);

  static void Declare(engine::Declaration<FootstepClipPlayer>& d);
};

}  // namespace game
