/*
 * Drives two kinds of level sound. The fader records the starting volumes, then runs a coroutine
 * that moves each source towards its full or reduced volume, depending on a line test to the
 * listener. The one-shot player checks an index against its parallel lists, then plays the clip on
 * the main source, on an extra source if that one is busy, or at a point, as mode decides.
 */
#include "game/items/prop_audio.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"

namespace game {

int OcclusionLayers::Mask() { return engine::LayerMask::GetMask({kLayerA, kLayerB, kLayerC}); }

void RaycastAudioFader::Start() {
  if (auto l = engine::FindObjectOfType<engine::AudioListener>()) listener = l->transform();
  baseVolumes.clear();
  // A missing source still gets an entry, so index i means the same source in both lists.
  for (const auto& s : sources) baseVolumes.push_back(s ? s->volume() : 0.0f);
  StartCoroutine(Fade());
}

bool RaycastAudioFader::IsOccluded() const {
  if (!listener) return false;
  return engine::Physics::Linecast(transform()->position(), listener->position(), OcclusionLayers::Mask());
}

engine::IEnumerator RaycastAudioFader::Fade() {
  while (true) {
    const bool occluded = IsOccluded();
    // Each frame closes this fraction of the remaining gap. With a delta of 0.02 the step is 0.1,
    // so a newly occluded source with base volume 1.0 goes from 1.0 to 0.92, then 0.848, towards
    // 0.2. The clamp keeps a long frame from overshooting the target.
    const float step = engine::Mathf::Clamp01(kFadeRate * engine::Time::deltaTime());
    for (size_t i = 0; i < sources.size() && i < baseVolumes.size(); ++i) {
      if (!sources[i]) continue;
      targetVolume = occluded ? baseVolumes[i] * kOccludedFactor : baseVolumes[i];
      engine::AudioSource& s = *sources[i];
      s.set_volume(engine::Mathf::Lerp(s.volume(), targetVolume, step));
    }
    co_yield nullptr;
  }
}

void RaycastAudioFader::Declare(engine::Declaration<RaycastAudioFader>& d) {
  using T = RaycastAudioFader;
  d.Field("sources", &T::sources).Field("targetVolume", &T::targetVolume).ReadOnly("baseVolumes", &T::baseVolumes);
}
ENGINE_REGISTER(RaycastAudioFader)

void OneShotAudioPlayer::Play(int index) {
  const size_t i = static_cast<size_t>(index);
  // The sign test is needed because a negative index turns into a huge size_t. The points list
  // counts only in mode 1, so mode 0 works with it empty.
  const bool known = index >= 0 && i < clips.size() && i < volumes.size() && (mode != 1 || i < points.size());
  if (!known) {
    engine::Debug::LogError(gameObject()->name() + ": no one-shot clip at index " + std::to_string(index));
    return;
  }
  if (mode == 0) {
    engine::AudioSource& main = *mainSource;
    if (!main.isPlaying()) {
      main.set_clip(clips[i]);
      main.set_volume(volumes[i]);
      main.Play();
      return;
    }
    auto extra = gameObject()->AddComponent<engine::AudioSource>();
    extraSources.push_back(extra);
    extra->set_clip(clips[i]);
    extra->set_volume(volumes[i]);
    extra->Play();
    // Runs after Play so that the new source already counts as playing and is kept, while finished
    // extras are destroyed and dropped from the list.
    Cleanup();
  } else if (mode == 1) {
    engine::AudioSource::PlayClipAtPoint(clips[i], points[i]->position(), volumes[i]);
  }
}

void OneShotAudioPlayer::Cleanup() {
  std::erase_if(extraSources, [](const engine::Ref<engine::AudioSource>& s) {
    if (s && s->isPlaying()) return false;
    if (s) engine::Object::Destroy(s);
    return true;
  });
}

void OneShotAudioPlayer::Declare(engine::Declaration<OneShotAudioPlayer>& d) {
  using T = OneShotAudioPlayer;
  d.Field("mode", &T::mode)
      .Field("mainSource", &T::mainSource)
      .Field("clips", &T::clips)
      .Field("points", &T::points)
      .Field("volumes", &T::volumes)
      .Method("Play", &T::Play)
      .Method("Cleanup", &T::Cleanup);
}
ENGINE_REGISTER(OneShotAudioPlayer)

}  // namespace game
