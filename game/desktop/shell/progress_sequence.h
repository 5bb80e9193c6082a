#pragma once
// A panel with a number that counts through configured steps, each shown for its step's
// delay after the previous one, and then closes and reports that it is finished.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"
#include "engine/ui/text.h"

namespace game {

struct ProgressStep {
  int value = 0;
  float delay = 0.0f;
  engine::Ref<engine::Object> reference;  // kept for scene data; the sequence does not read it

  static void Declare(engine::Declaration<ProgressStep>& d);
};

class ProgressSequence : public engine::MonoBehaviour {
  ENGINE_OBJECT(ProgressSequence, engine::MonoBehaviour)

 public:
  static constexpr const char* kStepRoutine = "StepRoutine";
  static constexpr const char* kStartText = "0";
  static constexpr const char* kDefaultSuffix = "%";

  std::vector<ProgressStep> steps;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> doneObject;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::Text> captionText;
  engine::UnityEvent<> onBegin;
  engine::UnityEvent<> onFinished;
  std::string suffix = kDefaultSuffix;
  int stepIndex = 0;

  // Without steps the sequence finishes at once (with a warning) rather than leaving the
  // panel open for good.
  void Begin(const std::string& caption);
  void Hide();
  engine::IEnumerator StepRoutine(float wait);

  static void Declare(engine::Declaration<ProgressSequence>& d);

 private:
  void Finish();
};

}  // namespace game
