/*
 * Plays step sounds that match the ground under the killer, taking the ground tag from the
 * KillerAI on the same object. Slot 0 of each clip list holds the clip PlayStep used last, so the
 * random draw and PlayFirstClip both depend on the order PlayStep leaves behind.
 */
#include "game/threats/killer_footsteps.h"

#include "engine/core/exceptions.h"
#include "engine/core/random.h"
#include "engine/data/declare.h"
#include "game/threats/killer_ai.h"

namespace game {

void KillerFootsteps::Awake() { killer = GetComponent<KillerAI>(); }

void KillerFootsteps::PlayStep(const engine::Ref<engine::AudioSource>& source) {
  for (auto& entry : surfaces) {
    if (entry.tag != killer->GroundTag()) continue;
    // Slot 0 is left out and the upper end is exclusive: four clips give 1, 2 or 3.
    lastIndex = engine::Random::Range(1, static_cast<int>(entry.clips.size()));
    auto clip = engine::At(entry.clips, lastIndex);
    source->set_clip(clip);
    source->Play();
    // The swap puts the previous clip back into the draw.
    entry.clips[static_cast<size_t>(lastIndex)] = engine::At(entry.clips, 0);
    entry.clips[0] = clip;
  }
}

void KillerFootsteps::PlayFirstClip(const engine::Ref<engine::AudioSource>& source) {
  for (auto& entry : surfaces) {
    if (entry.tag != killer->GroundTag()) continue;
    source->set_clip(engine::At(entry.clips, 0));
    source->Play();
  }
}

void KillerFootsteps::Declare(engine::Declaration<KillerFootsteps>& d) {
  d.Field("unusedA", &KillerFootsteps::unusedA)
      .Field("unusedB", &KillerFootsteps::unusedB)
      .Field("surfaces", &KillerFootsteps::surfaces)
      .Field("lastIndex", &KillerFootsteps::lastIndex);
}

ENGINE_REGISTER(KillerFootsteps)

}  // namespace game
