/*
 * Finds the volume whose profile carries the custom post effect and plays timed vignette pulses on
 * it. The static cache is shared by the whole program: lookups fill it on demand and a reset hook
 * empties it. A pulse needs a component to run its coroutine, so one is found in the scene or
 * added to the volume's object.
 */
#include "game/effects/custom_post_effect_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/effects/custom_post_effect_volume.h"

namespace game {

using engine::Ref;
using engine::Volume;
using engine::VolumeProfile;

Ref<CustomPostEffectTrigger> CustomPostEffectTrigger::cachedInstance;
Ref<Volume> CustomPostEffectTrigger::cachedVolume;
Ref<CustomPostEffectVolume> CustomPostEffectTrigger::cachedEffect;

namespace {

// The comma expression discards the call's result and yields true, which lets the registration run
// as a static initialiser.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { CustomPostEffectTrigger::ResetCache(); }), true);

Ref<CustomPostEffectVolume> EffectOf(const Ref<VolumeProfile>& profile) {
  Ref<CustomPostEffectVolume> effect;
  if (profile && profile->TryGet(effect)) return effect;
  return nullptr;
}

Ref<CustomPostEffectVolume> CachedEffect(bool shared) {
  if (CustomPostEffectTrigger::cachedEffect) return CustomPostEffectTrigger::cachedEffect;
  // FindVolume stores its match in cachedVolume as well as returning it, so the dereference below
  // is valid once this test has passed.
  if (!CustomPostEffectTrigger::cachedVolume && !CustomPostEffectTrigger::FindVolume()) return nullptr;
  Volume& volume = *CustomPostEffectTrigger::cachedVolume;
  // A failed lookup leaves the effect cache empty, so the next call tries again, though it keeps
  // the volume already found.
  CustomPostEffectTrigger::cachedEffect = EffectOf(shared ? volume.sharedProfile : volume.profile());
  if (CustomPostEffectTrigger::cachedEffect) return CustomPostEffectTrigger::cachedEffect;
  engine::Debug::Log(CustomPostEffectTrigger::kNoEffectText);
  return nullptr;
}

}  // namespace

void CustomPostEffectTrigger::Declare(engine::Declaration<CustomPostEffectTrigger>& d) {
  d.Field("focusTarget", &CustomPostEffectTrigger::focusTarget);
}
ENGINE_REGISTER(CustomPostEffectTrigger)

void CustomPostEffectTrigger::ResetCache() {
  // All three are cleared together, because the cached effect belongs to the cached volume.
  cachedInstance = nullptr;
  cachedVolume = nullptr;
  cachedEffect = nullptr;
}

Ref<CustomPostEffectTrigger> CustomPostEffectTrigger::GetOrCreate() {
  if (cachedInstance) return cachedInstance;
  cachedInstance = engine::FindObjectOfType<CustomPostEffectTrigger>();
  if (!cachedInstance) {
    Ref<Volume> volume = FindVolume();
    if (!volume) return nullptr;
    engine::GameObject& go = *volume->gameObject();
    // Looks for an existing component before adding one, so the volume's object does not get a
    // second.
    cachedInstance = go.GetComponent<CustomPostEffectTrigger>();
    if (!cachedInstance) cachedInstance = go.AddComponent<CustomPostEffectTrigger>();
  }
  return cachedInstance;
}

Ref<Volume> CustomPostEffectTrigger::FindVolume() {
  for (auto& v : engine::FindObjectsOfType<Volume>())
    if (v && v->sharedProfile && v->sharedProfile->Has<CustomPostEffectVolume>()) {
      // The first match wins. Volumes without a shared profile are skipped before the profile is
      // queried.
      cachedVolume = v;
      return v;
    }
  return nullptr;
}

Ref<CustomPostEffectVolume> CustomPostEffectTrigger::GetEffect() { return CachedEffect(false); }

Ref<CustomPostEffectVolume> CustomPostEffectTrigger::GetSharedEffect() { return CachedEffect(true); }

void CustomPostEffectTrigger::StartPulse(float duration, float amplitude) {
  // Written as a negated comparison so that a NaN duration is rejected along with zero and
  // negative ones.
  if (!(duration > 0.0f)) return;
  Ref<CustomPostEffectTrigger> host = GetOrCreate();
  host->StartCoroutine(host->PulseRoutine(duration, amplitude));
}

engine::IEnumerator CustomPostEffectTrigger::PulseRoutine(float duration, float amplitude) {
  Ref<CustomPostEffectVolume> effect;
  bool first = true;
  // The effect is fetched on the first write, not when the coroutine is created. Capturing by
  // reference works because these locals live in the coroutine's frame, which persists while it
  // waits on the curve.
  auto write = [&](float v) {
    if (first) {
      first = false;
      effect = GetEffect();
      effect->vignetteClose.overrideState = true;
    }
    effect->vignetteClose.set_value(v);
  };
  co_yield PulseCurve(duration, amplitude, write);
  // Reached once the curve has finished. Dropping the override ends this pulse's hold on the
  // value.
  effect->vignetteClose.overrideState = false;
}

}  // namespace game
