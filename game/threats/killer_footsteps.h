#pragma once
// The killer's footsteps: a clip of the surface the killer stands on, never the same
// clip twice in a row. KillerAI paces them.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "game/player/footstep_clip_player.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;

class KillerFootsteps : public engine::MonoBehaviour {
  ENGINE_OBJECT(KillerFootsteps, engine::MonoBehaviour)

 public:
  // Two further references the original kept and never used.
  engine::Ref<engine::Object> unusedA;
  engine::Ref<engine::Object> unusedB;
  std::vector<SurfaceClipSet> surfaces;
  engine::Ref<KillerAI> killer;
  int lastIndex = 0;

  void Awake() override;
  // Every entry of the ground's tag plays one of its clips other than the last played
  // (kept in slot 0); an entry needs at least two clips.
  void PlayStep(const engine::Ref<engine::AudioSource>& source);
  void PlayFirstClip(const engine::Ref<engine::AudioSource>& source);

  static void Declare(engine::Declaration<KillerFootsteps>& d);
};

}  // namespace game
