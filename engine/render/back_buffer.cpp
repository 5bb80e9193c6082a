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
  if (width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide) return true;
  if (error)
    *error = "the screen is " + std::to_string(width) + " x " + std::to_string(height) + ", above the " +
             std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + " the back buffer allows";
  return false;
}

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
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kBlack);
}

Color32 BackBuffer::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlack;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void BackBuffer::SetPixel(int x, int y, const Color32& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

void BackBuffer::Fill(int x, int y, int width, int height, const Color32& c) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // In 64 bits: a rectangle near the int range must not wrap.
  const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + width, width_));
  const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + height, height_));
  for (int row = y0; row < y1; ++row) {
    Color32* p = pixels_.data() + static_cast<size_t>(row) * static_cast<size_t>(width_);
    std::fill(p + x0, p + std::max(x0, x1), c);
  }
}

}  // namespace engine
