/*
 * Declares a base class that finds the parts on its own object, records their intensities and
 * applies offsets to them, and two effects built on it. The effects differ in the coroutine that
 * OnEnable starts; waking, disabling and applying are inherited. Awake has to run before the first
 * offset, because the recorded values are what it is added to.
 */
#pragma once
// Brightness effects that drive a light, its beam and its dust together: a smoothed
// random flicker with optional pauses and a sine pulse. Both add one offset to the
// intensities recorded at wake-up.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/vector2.h"
#include "engine/render/light.h"
#include "game/effects/light_shaft_config.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LightShaft;
class LightShaftDust;

// Bits of LightShaftEffectBase::AffectedParts.
enum LightShaftEffectPart : int { LightShaftEffectLight = 1, LightShaftEffectBeam = 2, LightShaftEffectDust = 4 };

class LightShaftEffectBase : public engine::MonoBehaviour {
  ENGINE_OBJECT(LightShaftEffectBase, engine::MonoBehaviour)

 public:
  // Every bit is set, so all the parts are affected by default.
  int AffectedParts = 2147483647;
  bool RestoreOnDisable = true;
  engine::Ref<LightShaft> Beam;
  engine::Ref<engine::Light> Light;
  engine::Ref<LightShaftDust> Dust;
  // Recorded once in Awake and 0 when the part is missing.
  float BaseBeamIntensitySecondary = 0.0f;
  float BaseBeamIntensityPrimary = 0.0f;
  float BaseLightIntensity = 0.0f;

  void ApplyOffset(float x);

  void Awake() override;
  // The effects replace this without calling it, so each stops old coroutines itself.
  void OnEnable() override;
  void OnDisable() override;

  static void Declare(engine::Declaration<LightShaftEffectBase>& d);
};

class LightShaftFlicker : public LightShaftEffectBase {
  ENGINE_OBJECT(LightShaftFlicker, LightShaftEffectBase)

 public:
  // New random targets per second; its inverse is the length of one step.
  float Rate = 10.0f;
  bool UsePauses = false;
  // Seconds, as minimum and maximum, from which the length of each flicker phase is drawn.
  // PauseSpan works alike and counts only with UsePauses.
  engine::Vector2 ActiveSpan = LightShaftEffectDefaults::kRangeA;
  engine::Vector2 PauseSpan = LightShaftEffectDefaults::kRangeB;
  engine::Vector2 OffsetRange = LightShaftEffectDefaults::kRangeC;
  float SmoothTime = 0.05f;
  // Not reset on disabling, so a flicker that is enabled again continues from its last offset.
  float CurrentOffset = 0.0f;

  void OnEnable() override;

  static void Declare(engine::Declaration<LightShaftFlicker>& d);

 private:
  engine::IEnumerator MainRoutine();
  engine::IEnumerator FlickerPhase();
  engine::IEnumerator ChangeIntensity(float duration, float target);
};

class LightShaftPulse : public LightShaftEffectBase {
  ENGINE_OBJECT(LightShaftPulse, LightShaftEffectBase)

 public:
  // Radians per second.
  float Rate = 10.0f;
  // The offset at the bottom and at the top of the sine.
  engine::Vector2 OffsetRange = LightShaftEffectDefaults::kRangeC;

  void OnEnable() override;

  static void Declare(engine::Declaration<LightShaftPulse>& d);

 private:
  engine::IEnumerator PulseRoutine();
};

}  // namespace game
