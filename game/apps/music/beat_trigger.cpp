/*
 * Turns the shared spectrum level into beats and shows them as a colour flash or a scale pulse.
 * Each frame OnUpdate compares the last two levels with the threshold and calls the virtual
 * OnBeat, where the effects start a named coroutine. The beating flag decides who may write the
 * value: the coroutine while it is set, the ease back to rest once Pulse has cleared it.
 */
#include "game/apps/music/beat_trigger.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "game/flow/spectrum_analyzer.h"

namespace game {

using engine::Color;
using engine::Vector3;

namespace {

// Compared with squared distances, so this is a distance of 0.00001.
constexpr float kArrived = 1e-10f;

float SquaredDistance(const Color& a, const Color& b) {
  const Color d = a - b;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a;
}
float SquaredDistance(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude(); }

// The flash and the pulse are one motion over different values.
template <class V, class Get, class Set>
engine::IEnumerator Pulse(BeatTrigger& self, V target, Get get, Set set) {
  // Read when the pulse starts, so one that replaces an unfinished pulse goes on from the value
  // reached, without a jump.
  const V start = get();
  V current = start;
  float elapsed = 0.0f;
  while (SquaredDistance(current, target) >= kArrived) {
    // The share uses the time before this frame is added: with a duration of 0.2 and frames of
    // 0.05 it runs 0, 0.25, 0.5, 0.75, 1. The loop test then ends the pulse on the next pass.
    current = start + (target - start) * BeatTrigger::PulseShare(elapsed, self.pulseDuration);
    elapsed += engine::Time::deltaTime();
    set(current);
    co_yield nullptr;
  }
  self.beating = false;
}

// The ease back toward rest between beats.
template <class V>
V EaseBack(const V& current, const V& rest, float returnSpeed) {
  // The clamp keeps a long frame from overshooting: at a speed of 5, a 0.02 s frame covers a tenth
  // of the gap, while a 0.3 s frame would give 1.5 and is held at 1.
  return current + (rest - current) * std::clamp(engine::Time::deltaTime() * returnSpeed, 0.0f, 1.0f);
}

}  // namespace

float BeatTrigger::PulseShare(float elapsed, float duration) {
  // Written as a negation so that a NaN duration also ends at once.
  if (!(duration > 0.0f)) return 1.0f;
  return std::clamp(elapsed / duration, 0.0f, 1.0f);
}

void BeatTrigger::OnBeat() {
  sinceLastBeat = 0.0f;
  beating = true;
}

void BeatTrigger::OnUpdate() {
  previousLevel = currentLevel;
  currentLevel = SpectrumAnalyzer::GetLevel();
  // A level equal to the threshold counts as below it: with 0.5, both 0.6 to 0.5 and 0.5 to 0.6
  // are crossings. One that comes too soon is dropped, not kept for later.
  if (previousLevel > threshold && threshold >= currentLevel && sinceLastBeat > minInterval)
    OnBeat();
  else if (previousLevel <= threshold && threshold < currentLevel && sinceLastBeat > minInterval)
    OnBeat();
  sinceLastBeat += engine::Time::deltaTime();
}

void BeatTrigger::Declare(engine::Declaration<BeatTrigger>& d) {
  d.Field("threshold", &BeatTrigger::threshold)
      .Field("minInterval", &BeatTrigger::minInterval)
      .Field("pulseDuration", &BeatTrigger::pulseDuration)
      .Field("returnSpeed", &BeatTrigger::returnSpeed)
      .Field("previousLevel", &BeatTrigger::previousLevel)
      .Field("currentLevel", &BeatTrigger::currentLevel)
      .Field("sinceLastBeat", &BeatTrigger::sinceLastBeat)
      .Field("beating", &BeatTrigger::beating);
}

ENGINE_REGISTER(BeatTrigger)

void BeatColorFlash::Start() { graphic = GetComponent<engine::Image>(); }

void BeatColorFlash::OnBeat() {
  // Sets beating before the routine starts. The other way round, a pulse that ends at once would
  // clear the flag first and leave it set for good.
  BeatTrigger::OnBeat();
  Color target = Color::white();
  if (!palette.empty()) {
    lastColorIndex = engine::Random::Range(0, static_cast<int>(palette.size()));
    target = palette[static_cast<size_t>(lastColorIndex)];
  }
  // Stopped by name so that two flashes never write the colour in turn.
  StopCoroutine(kFlashRoutine);
  StartCoroutine(kFlashRoutine, std::any(target));
}

engine::IEnumerator BeatColorFlash::FlashRoutine(Color target) {
  engine::Ref<engine::Image> image = graphic;
  // The lambdas hold their own reference to the image, since the coroutine runs on after this call
  // has returned.
  return Pulse(*this, target, [image] { return image->color(); }, [image](const Color& c) { image->set_color(c); });
}

void BeatColorFlash::OnUpdate() {
  BeatTrigger::OnUpdate();
  if (!beating) graphic->set_color(EaseBack(graphic->color(), restColor, returnSpeed));
}

void BeatColorFlash::Declare(engine::Declaration<BeatColorFlash>& d) {
  d.Field("palette", &BeatColorFlash::palette)
      .Field("restColor", &BeatColorFlash::restColor)
      .Field("lastColorIndex", &BeatColorFlash::lastColorIndex)
      .Field("graphic", &BeatColorFlash::graphic)
      .Routine(kFlashRoutine, &BeatColorFlash::FlashRoutine);
}

ENGINE_REGISTER(BeatColorFlash)

void BeatScalePulse::OnBeat() {
  BeatTrigger::OnBeat();
  StopCoroutine(kPulseRoutine);
  StartCoroutine(kPulseRoutine, std::any(pulseScale));
}

engine::IEnumerator BeatScalePulse::PulseRoutine(Vector3 target) {
  engine::Ref<engine::Transform> t = transform();
  return Pulse(*this, target, [t] { return t->localScale(); }, [t](const Vector3& v) { t->set_localScale(v); });
}

void BeatScalePulse::OnUpdate() {
  // Run first, so a beat found in this frame already holds back the ease below.
  BeatTrigger::OnUpdate();
  if (!beating) transform()->set_localScale(EaseBack(transform()->localScale(), restScale, returnSpeed));
}

void BeatScalePulse::Declare(engine::Declaration<BeatScalePulse>& d) {
  d.Field("pulseScale", &BeatScalePulse::pulseScale)
      .Field("restScale", &BeatScalePulse::restScale)
      .Routine(kPulseRoutine, &BeatScalePulse::PulseRoutine);
}

ENGINE_REGISTER(BeatScalePulse)

}  // namespace game
