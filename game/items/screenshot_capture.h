#pragma once
// Asks the engine for a screenshot named after the local clock's date and time, from
// scene events. The file lands in the persistent data folder.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/local_clock.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ScreenshotCapture : public engine::MonoBehaviour {
  ENGINE_OBJECT(ScreenshotCapture, engine::MonoBehaviour)

 public:
  static constexpr const char* kPrefix = "Screenshot";
  static constexpr const char* kSuffix = ".png";
  // The date text's search texts and their replacements; replacement 2 is also the
  // separator before the date.
  static constexpr const char* kSearch1 = "/";
  static constexpr const char* kSearch2 = " ";
  static constexpr const char* kSearch3 = ":";
  static constexpr const char* kReplacement1 = "-";
  static constexpr const char* kReplacement2 = "_";

  // Between the prefix and the date.
  std::string folder;

  void Capture();
  // prefix + folder + separator + cleaned date + suffix.
  static std::string FileName(const std::string& folder, const engine::LocalDateTime& at);

  static void Declare(engine::Declaration<ScreenshotCapture>& d);
};

}  // namespace game
