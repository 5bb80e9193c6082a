/*
 * Fades chase music in and out, along with the object's other audio sources as layers. `chase` is
 * the wanted state and `musicOn` the state last acted on; Update starts a fade whenever they
 * differ. The music follows a timed straight-line fade, while each layer closes a share of its
 * remaining gap every frame. Awake must settle the music source before Start collects the layers,
 * since Start has to leave it out.
 */
#include "game/flow/music_director.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "game/threats/killer_ai.h"

namespace game {

// An assigned source keeps its own settings. One made here starts silent, to match the fade-in
// from 0.
void MusicDirector::Awake() {
  if (musicSource) return;
  musicSource = gameObject()->AddComponent<engine::AudioSource>();
  musicSource->set_loop(true);
  musicSource->set_volume(0.0f);
}

void MusicDirector::Start() {
  layerSources = GetComponents<engine::AudioSource>();
  // The music keeps its own fade; as a layer it would pull itself back to its start volume.
  std::erase(layerSources, musicSource);
  // Filled after the music source is removed, so that entry i is the start volume of layer i.
  layerBaseVolumes.clear();
  for (const auto& s : layerSources) layerBaseVolumes.push_back(s->volume());
  killer = engine::FindObjectOfType<KillerAI>();
}

engine::Ref<engine::AudioClip> MusicDirector::PickChaseClip() {
  if (chaseClips.empty()) {
    engine::Debug::LogWarning("MusicDirector: no chase clips", this);
    return nullptr;
  }
  return chaseClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(chaseClips.size())))];
}

void MusicDirector::RefreshMusic() {
  engine::AudioSource& music = *musicSource;
  // A running fade is finished first. If `chase` flips meanwhile, it still differs from `musicOn`,
  // so Update asks again and the opposite fade starts on the frame after this one ends.
  if (fading) return;
  const float now = engine::Time::time();
  if (chase && !musicOn) {
    engine::Ref<engine::AudioClip> clip = PickChaseClip();
    if (!clip) {
      engine::Debug::LogWarning("MusicDirector: the chase has no music", this);
      return;
    }
    music.set_clip(clip);
    music.Play();
    musicOn = true;
    fadeFrom = 0.0f;
    fadeTo = 1.0f;
    freshStart = true;
  } else {
    // Starts from the volume as it is, so there is no jump.
    fadeFrom = music.volume();
    fadeTo = chase ? 1.0f : 0.0f;
    musicOn = chase;
  }
  fading = true;
  fadeStart = now;
}

void MusicDirector::Update() {
  // Checked every frame before the comparison, so a chase cannot outlast the knockout.
  if (killer && killer->knockedOut) chase = false;
  if (chase != musicOn) RefreshMusic();

  if (fading) {
    engine::AudioSource& music = *musicSource;
    // A zero or negative duration is a cut, not a division by zero.
    const float t = fadeDuration > 0.0f
                        ? std::clamp((engine::Time::time() - fadeStart) / fadeDuration, 0.0f, 1.0f)
                        : 1.0f;
    // For a fade from 0 to 1 over 2 s, the volume after 0.5 s is 0.25.
    music.set_volume(fadeFrom + (fadeTo - fadeFrom) * t);
    if (t >= 1.0f) {
      fading = false;
      // If the chase has resumed, the source plays on silently until the next frame picks a new
      // clip.
      if (!chase && engine::Mathf::Approximately(music.volume(), 0.0f)) music.Stop();
    }
  }

  const float dt = engine::Time::deltaTime();
  for (size_t i = 0; i < layerSources.size(); ++i) {
    engine::AudioSource& layer = *layerSources[i];
    const float target = chase ? layerBaseVolumes.at(i) : 0.0f;
    // Layers rise three times as fast as they fall: at 0.02 s per frame they close 6% of the gap,
    // against 2%. The clamp makes a long frame land on the target instead of passing it.
    const float rate = std::clamp(chase ? 3.0f * dt : dt, 0.0f, 1.0f);
    layer.set_volume(layer.volume() + (target - layer.volume()) * rate);
  }
}

void MusicDirector::Declare(engine::Declaration<MusicDirector>& d) {
  using M = MusicDirector;
  d.Field("layerSources", &M::layerSources)
      .Field("layerBaseVolumes", &M::layerBaseVolumes)
      .Field("chase", &M::chase)
      .Field("killer", &M::killer)
      .Field("chaseClips", &M::chaseClips)
      .Field("musicSource", &M::musicSource)
      .Field("musicOn", &M::musicOn)
      .Field("fading", &M::fading)
      .Field("fadeStart", &M::fadeStart)
      .Field("fadeDuration", &M::fadeDuration)
      .Field("fadeFrom", &M::fadeFrom)
      .Field("fadeTo", &M::fadeTo)
      .Field("freshStart", &M::freshStart)
      .Method("RefreshMusic", &M::RefreshMusic);
}

ENGINE_REGISTER(MusicDirector)

}  // namespace game
