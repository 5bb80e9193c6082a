/*
 * Runs a timed count on a panel: Begin opens it, and StepRoutine shows one step, starts itself
 * again with that step's delay and moves stepIndex on, until the index passes the list and Finish
 * closes the panel. Steps of 10 with 1 s and 100 with 2 s show 0 at the start, 10 at 1 s, 100 at 2
 * s, and finish at 4 s.
 */
#include "game/desktop/shell/progress_sequence.h"

#include <any>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

using namespace engine;

namespace game {

void ProgressStep::Declare(Declaration<ProgressStep>& d) {
  d.Field("value", &ProgressStep::value).Field("delay", &ProgressStep::delay).Field("reference", &ProgressStep::reference);
}

void ProgressSequence::Declare(Declaration<ProgressSequence>& d) {
  d.Field("steps", &ProgressSequence::steps)
      .Field("panel", &ProgressSequence::panel)
      .Field("doneObject", &ProgressSequence::doneObject)
      .Field("progressText", &ProgressSequence::progressText)
      .Field("captionText", &ProgressSequence::captionText)
      .Field("onBegin", &ProgressSequence::onBegin)
      .Field("onFinished", &ProgressSequence::onFinished)
      .Field("suffix", &ProgressSequence::suffix)
      .Field("stepIndex", &ProgressSequence::stepIndex)
      .Method("Begin", &ProgressSequence::Begin)
      .Method("Hide", &ProgressSequence::Hide)
      .Routine(kStepRoutine, &ProgressSequence::StepRoutine);
}

ENGINE_REGISTER(ProgressSequence)

void ProgressSequence::Begin(const std::string& caption) {
  onBegin.Invoke();
  panel->SetActive(true);
  if (captionText) captionText->set_text(caption);
  progressText->set_text(kStartText + suffix);
  if (steps.empty()) {
    Debug::LogWarning("The progress sequence has no steps; it finishes at once", this);
    Finish();
    return;
  }
  // The first delay serves twice: here before step 0 appears, and again in StepRoutine while it is
  // shown.
  StartCoroutine(kStepRoutine, std::any(steps.front().delay));
}

void ProgressSequence::Hide() { panel->SetActive(false); }

void ProgressSequence::Finish() {
  // Reset here so that the next Begin counts from the first step.
  stepIndex = 0;
  if (doneObject) {
    // Switched off first, so that an object already active is enabled anew and its OnEnable runs
    // again.
    doneObject->SetActive(false);
    doneObject->SetActive(true);
  }
  panel->SetActive(false);
  onFinished.Invoke();
}

IEnumerator ProgressSequence::StepRoutine(float wait) {
  co_yield WaitForSeconds(wait);
  // The list may have shrunk while waiting.
  if (stepIndex < 0 || stepIndex > static_cast<int>(steps.size()) - 1) {
    Finish();
    co_return;
  }
  const ProgressStep& step = steps[static_cast<size_t>(stepIndex)];
  progressText->set_text(std::to_string(step.value) + suffix);
  // The new run reads stepIndex after its wait, by which time the increment below has been made.
  StartCoroutine(kStepRoutine, std::any(step.delay));
  ++stepIndex;
}

}  // namespace game
