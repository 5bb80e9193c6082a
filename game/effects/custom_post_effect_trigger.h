#pragma once
// Lives on the scene's effect volume (found or added on demand): caches where the effect
// is, hosts the vignette pulse and carries the depth of field's focus target. The cache
// is static, cleared by ResetCache and between worlds.
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/render/volume.h"

namespace game {

class CustomPostEffectVolume;

class CustomPostEffectTrigger : public engine::MonoBehaviour {
  ENGINE_OBJECT(CustomPostEffectTrigger, engine::MonoBehaviour)

 public:
  static constexpr const char* kNoEffectText = "CustomPostEffectTrigger: the volume's profile has no CustomPostEffectVolume.";

  engine::Ref<engine::Transform> focusTarget;

  static engine::Ref<CustomPostEffectTrigger> cachedInstance;
  static engine::Ref<engine::Volume> cachedVolume;
  static engine::Ref<CustomPostEffectVolume> cachedEffect;

  static void ResetCache();
  static engine::Ref<CustomPostEffectTrigger> GetOrCreate();
  static engine::Ref<engine::Volume> FindVolume();
  // From the volume's own profile copy.
  static engine::Ref<CustomPostEffectVolume> GetEffect();
  // From the shared profile asset.
  static engine::Ref<CustomPostEffectVolume> GetSharedEffect();
  // A pulse of vignetteClose; a duration of 0 or below does nothing.
  static void StartPulse(float duration, float amplitude);
  engine::IEnumerator PulseRoutine(float duration, float amplitude);

  static void Declare(engine::Declaration<CustomPostEffectTrigger>& d);
};

}  // namespace game
