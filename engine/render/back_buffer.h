#pragma once
// The screen's back buffer: CPU pixels at the screen size, bottom row first. Nothing is
// drawn, so a camera's clear of the screen is the one thing that paints it (its viewport
// takes the clear colour); tests write the frame they need. Every new world starts
// without one; it is made at first use and remade, opaque black, when the screen's size
// changes. Clears are kept as rectangles and painted only when pixels are read or
// written, so frames that nobody captures never touch the pixels.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class BackBuffer {
 public:
  // A larger screen gets no buffer: it is refused before any memory is taken.
  static constexpr int kMaxSide = 8192;

  // The buffer at the screen's size now; null (with `error` set when given) for a screen
  // above kMaxSide on a side.
  static BackBuffer* Current(std::string* error = nullptr);
  // Whether a buffer of this size may be made; `error` says why not.
  static bool SizeAllowed(int width, int height, std::string* error);

  int width() const { return width_; }
  int height() const { return height_; }
  // Coordinates outside the buffer read opaque black and write nothing.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color32& c);
  // The rectangle clipped to the buffer.
  void Fill(int x, int y, int width, int height, const Color32& c);
  void Fill(const Color32& c) { Fill(0, 0, width_, height_, c); }
  // Row `y` (0 is the bottom), width() pixels; y must be inside.
  const Color32* Row(int y) const {
    Paint();
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }

 private:
  struct Clear {
    int x0, y0, x1, y1;
    Color32 colour;
  };
  void Resize(int width, int height);
  // Makes the pixels and paints the clears kept since the last access.
  void Paint() const;

  int width_ = 0;
  int height_ = 0;
  mutable std::vector<Color32> pixels_;  // empty until first touched: opaque black
  mutable std::vector<Clear> clears_;
};

}  // namespace engine
