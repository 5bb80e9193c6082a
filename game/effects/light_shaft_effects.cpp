/*
 * Drives the brightness of a beam, a light and dust by adding one offset to intensities recorded
 * in Awake. The flicker and the pulse each run a coroutine from OnEnable that works out an offset
 * per frame and hands it to ApplyOffset in the base class. Disabling stops the coroutines and, if
 * wanted, applies an offset of 0 to bring the recorded values back.
 */
#include "game/effects/light_shaft_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "game/effects/light_shaft.h"
#include "game/effects/light_shaft_dust.h"

namespace game {

void LightShaftEffectBase::Declare(engine::Declaration<LightShaftEffectBase>& d) {
  d.Field("AffectedParts", &LightShaftEffectBase::AffectedParts)
      .Field("RestoreOnDisable", &LightShaftEffectBase::RestoreOnDisable);
}
ENGINE_REGISTER(LightShaftEffectBase)

void LightShaftEffectBase::ApplyOffset(float x) {
  if ((AffectedParts & LightShaftEffectBeam) && Beam) {
    // Adds to the recorded base, not to the current value, so offsets do not pile up from frame to
    // frame. Base 1 with offset -1.5 is held at 0.
    Beam->IntensitySecondary = std::max(0.0f, x + BaseBeamIntensitySecondary);
    Beam->IntensityPrimary = std::max(0.0f, x + BaseBeamIntensityPrimary);
  }
  if ((AffectedParts & LightShaftEffectLight) && Light) Light->set_intensity(std::max(0.0f, x + BaseLightIntensity));
  // Dust takes a factor around 1 instead of a sum: offset -0.25 gives 0.75. An unchanged factor is
  // skipped to save a material upload.
  if ((AffectedParts & LightShaftEffectDust) && Dust && Dust->IntensityMultiplier() != x + 1.0f) {
    Dust->set_IntensityMultiplier(x + 1.0f);
    Dust->MarkDirty();
  }
}

void LightShaftEffectBase::Awake() {
  Beam = GetComponent<LightShaft>();
  Light = GetComponent<engine::Light>();
  Dust = GetComponent<LightShaftDust>();
  // Later changes to these intensities from elsewhere are overwritten by the next offset, since
  // the base is read only here.
  BaseBeamIntensitySecondary = Beam ? Beam->IntensitySecondary : 0.0f;
  BaseBeamIntensityPrimary = Beam ? Beam->IntensityPrimary : 0.0f;
  BaseLightIntensity = Light ? Light->intensity() : 0.0f;
}

void LightShaftEffectBase::OnEnable() { StopAllCoroutines(); }

void LightShaftEffectBase::OnDisable() {
  StopAllCoroutines();
  if (RestoreOnDisable) ApplyOffset(0.0f);
}

// ---- flicker ------------------------------------------------------------------------------

void LightShaftFlicker::Declare(engine::Declaration<LightShaftFlicker>& d) {
  d.Field("Rate", &LightShaftFlicker::Rate)
      .Field("UsePauses", &LightShaftFlicker::UsePauses)
      .Field("ActiveSpan", &LightShaftFlicker::ActiveSpan)
      .Field("PauseSpan", &LightShaftFlicker::PauseSpan)
      .Field("OffsetRange", &LightShaftFlicker::OffsetRange)
      .Field("SmoothTime", &LightShaftFlicker::SmoothTime)
      .ReadOnly("CurrentOffset", &LightShaftFlicker::CurrentOffset);
}
ENGINE_REGISTER(LightShaftFlicker)

void LightShaftFlicker::OnEnable() {
  // Stops a routine that is still running, so that two never write offsets at once.
  StopAllCoroutines();
  StartCoroutine(MainRoutine());
}

engine::IEnumerator LightShaftFlicker::MainRoutine() {
  while (true) {
    // Waits for the whole phase. Without pauses the phase does not end, and the code below is not
    // reached.
    co_yield FlickerPhase();
    float pause = engine::Random::Range(PauseSpan.x, PauseSpan.y);
    pause -= engine::Time::deltaTime();
    // At least one frame passes between phases, even when the pause drawn is 0.
    co_yield nullptr;
    while (UsePauses && pause > 0.0f) {
      pause -= engine::Time::deltaTime();
      co_yield nullptr;
    }
  }
}

engine::IEnumerator LightShaftFlicker::FlickerPhase() {
  float remaining = engine::Random::Range(ActiveSpan.x, ActiveSpan.y);
  // Time is checked between steps, so a phase may overrun by part of a step. Rate 10 makes steps
  // of 0.1 s, about 20 for a span of 2 s.
  while (!(UsePauses && remaining <= 0.0f)) {
    const float step = 1.0f / Rate;
    const float target = engine::Random::Range(OffsetRange.x, OffsetRange.y);
    co_yield ChangeIntensity(step, target);
    // A negative or infinite rate makes a step that ends at once: wait a frame so the
    // loop cannot spin within one.
    if (!(step > 0.0f)) co_yield nullptr;
    remaining -= step;
  }
}

engine::IEnumerator LightShaftFlicker::ChangeIntensity(float duration, float target) {
  // The speed starts from 0 at each step, but CurrentOffset carries on from the last one, so the
  // brightness does not jump.
  float velocity = 0.0f, elapsed = 0.0f;
  while (duration > elapsed) {
    CurrentOffset = engine::Mathf::SmoothDamp(CurrentOffset, target, velocity, SmoothTime, engine::Mathf::Infinity,
                                              engine::Time::deltaTime());
    ApplyOffset(CurrentOffset);
    elapsed += engine::Time::deltaTime();
    co_yield nullptr;
  }
}

// ---- pulse --------------------------------------------------------------------------------

void LightShaftPulse::Declare(engine::Declaration<LightShaftPulse>& d) {
  d.Field("Rate", &LightShaftPulse::Rate).Field("OffsetRange", &LightShaftPulse::OffsetRange);
}
ENGINE_REGISTER(LightShaftPulse)

void LightShaftPulse::OnEnable() {
  StopAllCoroutines();
  StartCoroutine(PulseRoutine());
}

engine::IEnumerator LightShaftPulse::PulseRoutine() {
  float t = 0.0f;
  for (bool first = true;; first = false) {
    if (!first) t += engine::Time::deltaTime();
    // Maps the sine from -1..1 to 0..1. At time 0 this is 0.5, so a pulse starts at the middle of
    // OffsetRange, and a Rate of 10 repeats about every 0.63 s.
    const float k = std::clamp(std::sin(Rate * t) * 0.5f + 0.5f, 0.0f, 1.0f);
    ApplyOffset(OffsetRange.x + (OffsetRange.y - OffsetRange.x) * k);
    co_yield nullptr;
  }
}

}  // namespace game
