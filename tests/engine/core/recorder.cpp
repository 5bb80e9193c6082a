/*
 * Keeps one message list for the whole test program and reads it back by label.
 */
#include "recorder.h"

#include "engine/core/time.h"
#include "engine/core/type_builder.h"

namespace testing_support {

ENGINE_DEFINE_TYPE(Recorder)
ENGINE_DEFINE_TYPE(FixedCounter)

void FixedCounter::FixedUpdate() {
  ++steps;
  seenDelta = engine::Time::deltaTime();
  seenUnscaledDelta = engine::Time::unscaledDeltaTime();
}

std::vector<std::string>& Messages() {
  static std::vector<std::string> m;
  return m;
}

std::vector<std::string> MessagesOf(const std::string& label) {
  // The dot is part of the prefix, so label "Rec" turns "Rec.Update" into "Update" but skips
  // "Recorder.Update".
  std::vector<std::string> out;
  for (auto& m : Messages())
    if (m.rfind(label + ".", 0) == 0) out.push_back(m.substr(label.size() + 1));
  return out;
}

}  // namespace testing_support
