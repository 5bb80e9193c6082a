/*
 * Holds one buffer in a static slot that the world reset empties. Current makes it and matches it
 * to the display size, Fill queues clipped rectangles, and Paint replays them in order onto the
 * pixels. Each pixel access has to call Paint first, or it would miss the clears still queued.
 */
#include "engine/render/back_buffer.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/render/display.h"

namespace engine {

namespace {

constexpr Color32 kBlack{0, 0, 0, 255};

std::unique_ptr<BackBuffer>& Slot() {
  static std::unique_ptr<BackBuffer> buffer;
  return buffer;
}

[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { Slot().reset(); }), true);

}  // namespace

bool BackBuffer::SizeAllowed(int width, int height, std::string* error) {
  // The limit itself is allowed: 8192 x 8192 passes and 8193 x 1 does not.
  if (width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide) return true;
  if (error)
    *error = "the screen is " + std::to_string(width) + " x " + std::to_string(height) + ", above the " +
             std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + " the back buffer allows";
  return false;
}

// The slot owns the buffer, so the pointer ends with the world. Ask again for each use, since a
// changed screen size is noticed only here.
BackBuffer* BackBuffer::Current(std::string* error) {
  const int w = Display::main().renderingWidth();
  const int h = Display::main().renderingHeight();
  if (!SizeAllowed(w, h, error)) return nullptr;
  std::unique_ptr<BackBuffer>& slot = Slot();
  if (!slot) slot = std::make_unique<BackBuffer>();
  if (slot->width_ != w || slot->height_ != h) slot->Resize(w, h);
  return slot.get();
}

void BackBuffer::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  pixels_.clear();
  // clear() alone keeps the capacity; this asks for the old frame's memory back. The empty vector
  // makes the next Paint start from black.
  pixels_.shrink_to_fit();
  clears_.clear();
}

void BackBuffer::Paint() const {
  if (pixels_.empty()) pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), kBlack);
  for (const Clear& c : clears_)
    for (int row = c.y0; row < c.y1; ++row) {
      Color32* p = pixels_.data() + static_cast<size_t>(row) * static_cast<size_t>(width_);
      std::fill(p + c.x0, p + c.x1, c.colour);
    }
  clears_.clear();
}

Color32 BackBuffer::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlack;
  Paint();
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void BackBuffer::SetPixel(int x, int y, const Color32& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Queued clears have to land first, or a later Paint would cover this pixel.
  Paint();
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

void BackBuffer::Fill(int x, int y, int width, int height, const Color32& c) {
  // Clips to half-open edges: x = -5 with width 10 gives columns 0 up to but not including 5.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // In 64 bits: a rectangle near the int range must not wrap.
  const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + width, width_));
  const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + height, height_));
  if (x1 <= x0 || y1 <= y0) return;
  // A clear of the whole screen hides every earlier one; many cameras a frame stay few.
  if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) clears_.clear();
  // Bounds the queue when partial clears repeat and nobody reads the pixels.
  if (clears_.size() >= 16) Paint();
  clears_.push_back({x0, y0, x1, y1, c});
}

}  // namespace engine
