#pragma once
// Level sounds: a fader that muffles its sources while something stands between them and
// the listener, and a player of indexed one-shot clips that can overlap.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/transform.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// The layers that stop sound between a fader and the listener.
struct OcclusionLayers {
  static constexpr const char* kLayerA = "Default";
  static constexpr const char* kLayerB = "Blocking";
  static constexpr const char* kLayerC = "Floor";
  static int Mask();
};

class RaycastAudioFader : public engine::MonoBehaviour {
  ENGINE_OBJECT(RaycastAudioFader, engine::MonoBehaviour)

 public:
  static constexpr float kOccludedFactor = 0.2f;
  static constexpr float kFadeRate = 5.0f;

  std::vector<engine::Ref<engine::AudioSource>> sources;
  engine::Ref<engine::Transform> listener;  // found at start-up
  std::vector<float> baseVolumes;           // recorded at start-up
  float targetVolume = 0.0f;

  void Start() override;
  // Without a listener nothing is in the way.
  bool IsOccluded() const;

  static void Declare(engine::Declaration<RaycastAudioFader>& d);

 private:
  engine::IEnumerator Fade();
};

class OneShotAudioPlayer : public engine::MonoBehaviour {
  ENGINE_OBJECT(OneShotAudioPlayer, engine::MonoBehaviour)

 public:
  int mode = 0;  // 0: on the main source, overlaps on extra ones; 1: clip at a point
  engine::Ref<engine::AudioSource> mainSource;
  std::vector<engine::Ref<engine::AudioClip>> clips;
  std::vector<engine::Ref<engine::Transform>> points;
  std::vector<float> volumes;
  std::vector<engine::Ref<engine::AudioSource>> extraSources;

  // An index that the lists do not have is logged and plays nothing.
  void Play(int index);
  void Cleanup();

  static void Declare(engine::Declaration<OneShotAudioPlayer>& d);
};

}  // namespace game
