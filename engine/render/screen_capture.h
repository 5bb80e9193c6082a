#pragma once
// The engine's ScreenCapture: the screen's back buffer as a PNG file (8-bit RGB), written
// once the frame's cameras have rendered. Names are resolved inside the persistent data
// folder, never the working folder, and every file goes through File::ReplaceAtomically,
// so a crash leaves the old picture or the new one.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ScreenCapture {
 public:
  // Queues the screen for `filename`. An empty or rooted name, a ".." part or a
  // superSize above 1 is refused with a logged error and nothing is written; asking
  // twice for one file in a frame writes it once.
  static void CaptureScreenshot(const std::string& filename, int superSize = 1);
  // Writes what is queued, logging each failure once; the render service calls it after
  // the cameras.
  static void WritePending();
  static size_t pendingCount();

  // `name` joined to `folder`; false, with `error` set, for a name that is empty, rooted,
  // ends in a separator or has a ".." part.
  static bool ResolveInside(const std::string& folder, const std::string& name, std::string* path,
                            std::string* error);
  // The back buffer as PNG bytes; false, with `error` set, when the screen is too large
  // for a buffer or encoding fails.
  static bool EncodeScreen(std::vector<uint8_t>& png, std::string& error);
};

}  // namespace engine
