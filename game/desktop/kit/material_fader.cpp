/*
 * Drives one material float with two opposing coroutines, one per direction. The public fade calls
 * choose which of them runs, and both keep their progress in currentValue and write it to the
 * material once per frame.
 */
#include "game/desktop/kit/material_fader.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_pipeline.h"

using namespace engine;

namespace game {

namespace {
bool ScriptablePipeline() { return static_cast<bool>(GraphicsSettings::defaultRenderPipeline()); }
}  // namespace

void MaterialFader::Declare(Declaration<MaterialFader>& d) {
  d.Field("material", &MaterialFader::material)
      .Field("maxValue", &MaterialFader::maxValue)
      .Field("speed", &MaterialFader::speed)
      .Field("propertyName", &MaterialFader::propertyName)
      .Field("currentValue", &MaterialFader::currentValue)
      .Method("FadeIn", &MaterialFader::FadeIn)
      .Method("FadeOut", &MaterialFader::FadeOut)
      .Method("SetMaxValue", &MaterialFader::SetMaxValue)
      .Routine("FadeInRoutine", &MaterialFader::FadeInRoutine)
      .Routine("FadeOutRoutine", &MaterialFader::FadeOutRoutine);
}

ENGINE_REGISTER(MaterialFader)

void MaterialFader::Start() {
  if (ScriptablePipeline() || !material) return;
  if (propertyName.empty()) propertyName = kDefaultProperty;
  material->SetFloat(propertyName, 0.0f);
}

void MaterialFader::FadeIn() {
  if (ScriptablePipeline() || !gameObject()->activeInHierarchy()) return;
  // Both routines write the same property, so the opposite one must stop first or the two would
  // pull against each other.
  StopCoroutine("FadeOutRoutine");
  StartCoroutine("FadeInRoutine");
}

void MaterialFader::FadeOut() {
  if (ScriptablePipeline() || !gameObject()->activeInHierarchy()) return;
  StopCoroutine("FadeInRoutine");
  StartCoroutine("FadeOutRoutine");
}

IEnumerator MaterialFader::FadeInRoutine() {
  // Starting from the material's own value lets a fade that is reversed midway continue without a
  // jump.
  currentValue = material->GetFloat(propertyName);
  while (true) {
    // The NaN test has to come before fmin, which ignores a NaN operand and would jump straight to
    // maxValue.
    if (currentValue > maxValue || std::isnan(currentValue)) {
      StopCoroutine("FadeInRoutine");
      co_return;
    }
    // At the default speed of 25, a frame of 0.02 seconds adds 0.5, so going from 0 to 5 takes ten
    // frames.
    currentValue = std::fmin(currentValue + Time::deltaTime() * speed, maxValue);
    material->SetFloat(propertyName, currentValue);
    co_yield nullptr;
  }
}

IEnumerator MaterialFader::FadeOutRoutine() {
  currentValue = material->GetFloat(propertyName);
  while (true) {
    // The clamp below never yields a negative value, so merely reaching 0 does not end the
    // routine.
    if (currentValue < 0.0f || std::isnan(currentValue)) {
      StopCoroutine("FadeOutRoutine");
      co_return;
    }
    currentValue = std::fmax(currentValue - Time::deltaTime() * speed, 0.0f);
    material->SetFloat(propertyName, currentValue);
    co_yield nullptr;
  }
}

ENGINE_REGISTER(HideUnderRenderPipeline)

void HideUnderRenderPipeline::Start() {
  if (ScriptablePipeline() && gameObject()->activeSelf()) gameObject()->SetActive(false);
}

}  // namespace game
