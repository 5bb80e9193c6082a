#pragma once
// Pauses the level on Escape, on Windows only; ResumeAction ends the pause.
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class QualitySettingsApplier;

class PauseMenu : public engine::MonoBehaviour {
  ENGINE_OBJECT(PauseMenu, engine::MonoBehaviour)

 public:
  engine::Ref<engine::AudioSource> source;  // the PlayerViewMarker object's
  engine::Ref<QualitySettingsApplier> settings;

  void Start() override;
  // On the Windows player or editor, Escape sets paused, clicks, shows the pause panel
  // and stops scaled time; a second Escape clicks and shows it again.
  void Update() override;
  // The click and the pause panel, leaving time alone.
  void ShowPausePanel();

  static void Declare(engine::Declaration<PauseMenu>& d);
};

}  // namespace game
