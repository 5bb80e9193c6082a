#pragma once
// The game's shared sound clips: one scene singleton whose settings the items, the
// killer, the level scripts and the menus read. Six settings are lists, from which
// users pick one at random.
#include <vector>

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
  using Clip = engine::Ref<engine::AudioClip>;
  using ClipList = std::vector<engine::Ref<engine::AudioClip>>;

  Clip useItemClip;
  ClipList targetClips;
  ClipList propImpactClips;
  Clip exitClip;
  Clip pickupClip;
  ClipList hidingSpotOpenClips;
  Clip spareClip1;
  Clip hidingSpotCloseClip;
  ClipList impactClips;
  Clip softImpactClip;
  Clip quietLandingClip;
  Clip trapClip;
  Clip revealClipA;
  ClipList revealClipsB;
  Clip strikeClip;
  Clip reloadClip;
  Clip animatedUseClip;
  Clip bodiesReleaseClip;
  Clip countedReleaseClip;
  Clip materialSwapClip;
  Clip holdUseClip;
  Clip delayedUseClip;
  Clip releaseClip;
  Clip physicsDropClip;
  Clip launchClip;
  Clip spareClip2;
  Clip scriptedEventClip;
  Clip timedNoiseClip;
  Clip particleUseClip;
  Clip switchClip;
  Clip revealClipC;
  Clip deathStingClip;
  Clip caughtClip;
  Clip spareClip3;
  Clip spareClip4;
  ClipList randomNoiseClips;
  Clip throwTargetClip;
  Clip uiClipA;
  Clip uiClipB;

  static inline engine::Ref<SoundLibrary> instance;

  void Awake() override;

  // A random clip of a list (engine integer range, top excluded); none for an empty list.
  static Clip PickFrom(const ClipList& clips);

  static void Declare(engine::Declaration<SoundLibrary>& d);
};

}  // namespace game
