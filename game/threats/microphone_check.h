#pragma once
// Shows three status objects while at least one microphone exists, and hides them when
// the last one goes.
#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MicrophoneCheck : public engine::MonoBehaviour {
  ENGINE_OBJECT(MicrophoneCheck, engine::MonoBehaviour)

 public:
  float sensitivity = 100.0f;
  engine::Ref<engine::AudioClip> sampledClip;
  bool shown = false;
  int windowLength = 128;
  engine::Ref<engine::GameObject> statusObject1;
  engine::Ref<engine::GameObject> statusObject2;
  engine::Ref<engine::GameObject> statusObject3;

  void Start() override;
  void Update() override;
  void ShowStatus();
  void HideStatus();
  // Largest squared sample of the window before the default device's position, times
  // sensitivity; 0 before a whole window is recorded and without a clip.
  float PeakLevel() const;

  static void Declare(engine::Declaration<MicrophoneCheck>& d);
};

}  // namespace game
