#pragma once
// Every warning and error logged so far, a line each: a scene that runs clean logs none.
#include <string>

#include "engine/core/log.h"

namespace testing_support {

inline std::string LogProblems() {
  std::string out;
  for (const auto& r : engine::Log::records())
    if (r.type != engine::LogType::Info) out += r.text + "\n";
  return out;
}

}  // namespace testing_support
