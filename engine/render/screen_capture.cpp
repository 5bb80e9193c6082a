/*
 * Queues screenshot requests as resolved paths and later writes one encoded picture of the back
 * buffer to each. CaptureScreenshot only checks the name and queues it, so the picture shows the
 * screen as it is when WritePending runs. The queue is a shared static that the world's static
 * reset empties, which drops requests not yet written.
 */
#include "engine/render/screen_capture.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/io/file.h"
#include "engine/render/back_buffer.h"
#include "engine/render/png_file.h"

namespace engine {

namespace {

std::vector<std::string>& Pending() {
  static std::vector<std::string> paths;
  return paths;
}

[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { Pending().clear(); }), true);

}  // namespace

// Sets either the path or the error, never both. The empty check must come first, because
// name.back() further down needs at least one character.
bool ScreenCapture::ResolveInside(const std::string& folder, const std::string& name, std::string* path,
                                  std::string* error) {
  auto refuse = [&](const char* why) {
    *error = "'" + name + "' " + why;
    return false;
  };
  if (name.empty()) return refuse("is empty");
  if (Path::IsPathRooted(name)) return refuse("is rooted; give a name inside the data folder");
  if (name.back() == Path::DirectorySeparatorChar) return refuse("names a folder, not a file");
  // Compares whole parts between separators, so with '/' as separator "a/../b" is refused at its
  // second part while "a..b" passes. When no separator is left, end becomes the name's size and
  // the next start lies past it, which ends the loop.
  for (size_t at = 0; at <= name.size();) {
    size_t end = name.find(Path::DirectorySeparatorChar, at);
    if (end == std::string::npos) end = name.size();
    if (std::string_view(name).substr(at, end - at) == "..") return refuse("has a '..' part");
    at = end + 1;
  }
  *path = Path::Combine(folder, name);
  return true;
}

void ScreenCapture::CaptureScreenshot(const std::string& filename, int superSize) {
  // Factors of 1 and below, zero and negatives included, all capture at normal size.
  if (superSize > 1) {
    Debug::LogError("CaptureScreenshot: a size factor of " + std::to_string(superSize) +
                    " is not supported; nothing written for '" + filename + "'.");
    return;
  }
  std::string path, error;
  if (!ResolveInside(Application::persistentDataPath(), filename, &path, &error)) {
    Debug::LogError("CaptureScreenshot: " + error + "; nothing written.");
    return;
  }
  std::vector<std::string>& pending = Pending();
  // Duplicates are found by resolved path; the queue keeps the order of first requests.
  if (std::find(pending.begin(), pending.end(), path) == pending.end()) pending.push_back(std::move(path));
}

size_t ScreenCapture::pendingCount() { return Pending().size(); }

bool ScreenCapture::EncodeScreen(std::vector<uint8_t>& png, std::string& error) {
  const BackBuffer* screen = BackBuffer::Current(&error);
  if (!screen) return false;
  const int w = screen->width(), h = screen->height();
  // Widened before multiplying so that the byte count is not computed in int.
  const size_t stride = static_cast<size_t>(w) * 3;
  std::vector<uint8_t> rows(stride * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const Color32* in = screen->Row(y);
    // Flips the picture vertically, as PNG stores its top row first: with a height of 3, screen
    // row 0 lands in output row 2.
    uint8_t* out = rows.data() + stride * static_cast<size_t>(h - 1 - y);
    for (int x = 0; x < w; ++x, out += 3) {
      out[0] = in[x].r;
      out[1] = in[x].g;
      out[2] = in[x].b;
    }
  }
  return PngFile::Encode(w, h, 3, rows.data(), png, error);
}

void ScreenCapture::WritePending() {
  std::vector<std::string>& pending = Pending();
  if (pending.empty()) return;
  // The queue is emptied before any work, so a failed capture is not tried again next time. The
  // clear after the move is needed because a moved-from vector has no guaranteed content.
  const std::vector<std::string> paths = std::move(pending);
  pending.clear();
  std::vector<uint8_t> png;
  std::string error;
  // Encoded once for all paths; if that fails, each queued path gets its own error.
  if (!EncodeScreen(png, error)) {
    for (const std::string& path : paths)
      Debug::LogError("CaptureScreenshot: '" + path + "' not written: " + error + ".");
    return;
  }
  for (const std::string& path : paths) {
    // Caught per file, so one failed write does not stop the rest.
    try {
      File::ReplaceAtomically(path, png.data(), png.size());
    } catch (const std::exception& e) {
      Debug::LogError(std::string("CaptureScreenshot: ") + e.what());
    }
  }
}

}  // namespace engine
