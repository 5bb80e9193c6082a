/*
 * Publishes one scene object's sound settings through a static reference, so other code reads them
 * without searching the scene. Awake sets the reference, a static reset clears it, and Declare
 * exposes the clips and lists as fields. Callers must not read the reference before Awake has run.
 */
#include "game/items/sound_library.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
// The comma expression registers the reset while this file's statics are initialised and then
// yields true; the variable exists only to make that happen. Nothing else here clears the
// reference.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { SoundLibrary::instance = nullptr; }), true);
}

// A later library replaces an earlier one, so the last to wake is the one read.
void SoundLibrary::Awake() { instance = engine::Ref<SoundLibrary>(this); }

SoundLibrary::Clip SoundLibrary::PickFrom(const ClipList& clips) {
  // An empty list leaves before the draw, so it uses up no random number and is not indexed.
  if (clips.empty()) return nullptr;
  // Three clips give an index of 0, 1 or 2; a single clip still costs one draw.
  return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

void SoundLibrary::Declare(engine::Declaration<SoundLibrary>& d) {
  using S = SoundLibrary;
  d.Field("useItemClip", &S::useItemClip)
      .Field("targetClips", &S::targetClips)
      .Field("propImpactClips", &S::propImpactClips)
      .Field("exitClip", &S::exitClip)
      .Field("pickupClip", &S::pickupClip)
      .Field("hidingSpotOpenClips", &S::hidingSpotOpenClips)
      .Field("spareClip1", &S::spareClip1)
      .Field("hidingSpotCloseClip", &S::hidingSpotCloseClip)
      .Field("impactClips", &S::impactClips)
      .Field("softImpactClip", &S::softImpactClip)
      .Field("quietLandingClip", &S::quietLandingClip)
      .Field("trapClip", &S::trapClip)
      .Field("revealClipA", &S::revealClipA)
      .Field("revealClipsB", &S::revealClipsB)
      .Field("strikeClip", &S::strikeClip)
      .Field("reloadClip", &S::reloadClip)
      .Field("animatedUseClip", &S::animatedUseClip)
      .Field("bodiesReleaseClip", &S::bodiesReleaseClip)
      .Field("countedReleaseClip", &S::countedReleaseClip)
      .Field("materialSwapClip", &S::materialSwapClip)
      .Field("holdUseClip", &S::holdUseClip)
      .Field("delayedUseClip", &S::delayedUseClip)
      .Field("releaseClip", &S::releaseClip)
      .Field("physicsDropClip", &S::physicsDropClip)
      .Field("launchClip", &S::launchClip)
      .Field("spareClip2", &S::spareClip2)
      .Field("scriptedEventClip", &S::scriptedEventClip)
      .Field("timedNoiseClip", &S::timedNoiseClip)
      .Field("particleUseClip", &S::particleUseClip)
      .Field("switchClip", &S::switchClip)
      .Field("revealClipC", &S::revealClipC)
      .Field("deathStingClip", &S::deathStingClip)
      .Field("caughtClip", &S::caughtClip)
      .Field("spareClip3", &S::spareClip3)
      .Field("spareClip4", &S::spareClip4)
      .Field("randomNoiseClips", &S::randomNoiseClips)
      .Field("throwTargetClip", &S::throwTargetClip)
      .Field("uiClipA", &S::uiClipA)
      .Field("uiClipB", &S::uiClipB);
}

ENGINE_REGISTER(SoundLibrary)

}  // namespace game
