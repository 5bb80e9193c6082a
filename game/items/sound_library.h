#pragma once
// The game's shared sound clips. Only the two interface clips so far; the other 37
// settings come before them in declaration order when the items are built.
#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SoundLibrary : public engine::MonoBehaviour {
  ENGINE_OBJECT(SoundLibrary, engine::MonoBehaviour)

 public:
  engine::Ref<engine::AudioClip> uiClipA;
  engine::Ref<engine::AudioClip> uiClipB;

  static inline engine::Ref<SoundLibrary> instance;

  void Awake() override;

  static void Declare(engine::Declaration<SoundLibrary>& d);
};

}  // namespace game
