#pragma once
// Plays one clip through a (possibly shared) audio source with play and pause buttons
// and a progress slider in seconds, and shows a cover drawn at random. It runs per frame
// only while playing; another panel taking the shared source over sends it back to its
// play button.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ClipPlayerPanel : public engine::MonoBehaviour {
  ENGINE_OBJECT(ClipPlayerPanel, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Component> playButton;
  engine::Ref<engine::Component> pauseButton;
  engine::Ref<engine::Slider> progressSlider;
  engine::Ref<engine::Image> coverImage;
  engine::Ref<engine::Image> backdropImage;
  bool pauseAtEnd = true;
  std::vector<engine::Ref<engine::Sprite>> covers;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioClip> clip;

  void Start() override;
  void Update() override;
  void Play();
  void Pause();

  static void Declare(engine::Declaration<ClipPlayerPanel>& d);

 private:
  void ShowPlaying(bool playing);
  void Halt();

  // The source was to reach the clip's end in the frame after the last update.
  bool endDue_ = false;
};

}  // namespace game
