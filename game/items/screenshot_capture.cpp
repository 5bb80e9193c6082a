/*
 * Builds a file name from the local time, with slashes, spaces and colons taken out of the date
 * text, and passes it to the engine's screen capture.
 */
#include "game/items/screenshot_capture.h"

#include "engine/data/declare.h"
#include "engine/render/screen_capture.h"

namespace game {

namespace {

// The search resumes behind the inserted text, so a replacement is not itself replaced; from must
// not be empty, or the loop would never end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

// With folder A, a date text of 1/2 3:4 gives ScreenshotA_1-2_3-4.png.
std::string ScreenshotCapture::FileName(const std::string& folder, const engine::LocalDateTime& at) {
  std::string d = engine::LocalClock::InvariantText(at);
  ReplaceAll(d, kSearch1, kReplacement1);
  ReplaceAll(d, kSearch2, kReplacement2);
  ReplaceAll(d, kSearch3, kReplacement1);
  return std::string(kPrefix) + folder + kReplacement2 + d + kSuffix;
}

void ScreenshotCapture::Capture() {
  engine::ScreenCapture::CaptureScreenshot(FileName(folder, engine::LocalClock::NowDateTime()), 1);
}

void ScreenshotCapture::Declare(engine::Declaration<ScreenshotCapture>& d) {
  d.Field("folder", &ScreenshotCapture::folder).Method("Capture", &ScreenshotCapture::Capture);
}
ENGINE_REGISTER(ScreenshotCapture)

}  // namespace game
