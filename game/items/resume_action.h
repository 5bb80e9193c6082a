#pragma once
// Ends a pause: the resume button's operation (by name, from scene data).
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ResumeAction : public engine::MonoBehaviour {
  ENGINE_OBJECT(ResumeAction, engine::MonoBehaviour)

 public:
  engine::Ref<engine::AudioSource> source;  // the player camera's, found at start-up
  bool clearOption = false;

  void Start() override;
  // uiClipB at 0.5, not looping; clears the pause flag when clearOption and simple
  // controls are both set; hides the pause panel; time scale 1.
  void Resume();

  static void Declare(engine::Declaration<ResumeAction>& d);
};

}  // namespace game
