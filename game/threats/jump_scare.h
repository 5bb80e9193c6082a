#pragma once
// The scare of the death sequence: the scare object and its sound, three trio objects the
// sequence hides and shows again, and the knock-down flag that the tools set before
// knocking the killer out and the killer's recovery clears.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class JumpScare : public engine::MonoBehaviour {
  ENGINE_OBJECT(JumpScare, engine::MonoBehaviour)

 public:
  // The scare source's volume once the scare sound has started.
  static constexpr float kVolumeAfterScare = 0.65f;

  bool knockDownActive = false;
  engine::Ref<engine::GameObject> trioA;
  engine::Ref<engine::GameObject> trioB;
  engine::Ref<engine::GameObject> trioC;
  engine::Ref<engine::GameObject> scareObject;
  float scareShowDelay = 0.0f;
  float scareShowTime = 0.0f;
  float soundDelay = 0.0f;
  engine::Ref<engine::AudioSource> scareSource;
  engine::Ref<engine::AudioClip> scareClip;

  static inline engine::Ref<JumpScare> instance;

  void Awake() override;

  void HideTrio() { SetTrio(false); }
  void ShowTrio() { SetTrio(true); }
  void PlayScareSound();
  engine::IEnumerator ScareSoundRoutine();

  static void Declare(engine::Declaration<JumpScare>& d);

 private:
  void SetTrio(bool on);
};

}  // namespace game
