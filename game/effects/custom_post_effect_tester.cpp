/*
 * Drives the custom post effect from key and mouse input for trying it out. Start takes the effect
 * from the profile, and the input handling, the label and the grain fade then all work on that one
 * object.
 */
#include "game/effects/custom_post_effect_tester.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/effects/custom_post_effect_volume.h"

namespace game {

void CustomPostEffectTester::Declare(engine::Declaration<CustomPostEffectTester>& d) {
  d.Field("profile", &CustomPostEffectTester::profile);
}
ENGINE_REGISTER(CustomPostEffectTester)

void CustomPostEffectTester::Start() {
  if (profile) profile->TryGet(effect);
  UpdateLabel();
}

void CustomPostEffectTester::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::T) || Input::GetMouseButtonDown(0)) {
    effect->active = !effect->active;
    UpdateLabel();
  }
  if (Input::GetKeyDown(KeyCode::B)) StartCoroutine(CustomPostEffectVolume::PulseRoutine(0.1f, 1.0f));
  if (Input::GetKeyDown(KeyCode::F)) StartCoroutine(FadeGrain(2.0f, 0.0f, 1.0f));
}

void CustomPostEffectTester::UpdateLabel() {
  engine::Ref<engine::GameObject> label = engine::GameObject::Find(kLabelName);
  engine::Ref<engine::Text> text = label->GetComponent<engine::Text>();
  text->set_text(effect->active ? kOnText : kOffText);
}

engine::IEnumerator CustomPostEffectTester::FadeGrain(float duration, float from, float to) {
  const float start = engine::Time::time();
  float t = 0.0f;
  do {
    // With a duration of 2 and 0.5 seconds elapsed, t is 0.25. A duration of zero or less jumps
    // straight to 1, which avoids the division. The loop tests t after writing, so the end value
    // is written exactly.
    t = duration > 0.0f ? std::clamp((engine::Time::time() - start) / duration, 0.0f, 1.0f) : 1.0f;
    effect->grainIntensity.Override(from + (to - from) * t);
    co_yield nullptr;
  } while (t < 1.0f);
}

void CustomPostEffectTester::OnDisable() {
  if (!effect) return;
  // The fade leaves its override switched on when it ends, so the value and the override are both
  // reset here.
  effect->grainIntensity.set_value(0.0f);
  effect->grainIntensity.overrideState = false;
}

}  // namespace game
