/*
 * Represents an axis-aligned rectangle as a position and a size, from which the max edges are
 * computed on demand. Position and size setters leave each other's fields alone, while edge
 * setters change the size so that the opposite edge stays put. Containment and overlap compare
 * edges as stored, so rectangles with negative sizes need the overloads taking allowInverse.
 */
#pragma once
#include <string>
#include <string_view>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// Position (x, y) is the minimum corner; width or height may be negative.
class Rect {
 public:
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height)
      : xMin_(x), yMin_(y), width_(width), height_(height) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : xMin_(position.x), yMin_(position.y), width_(size.x), height_(size.y) {}

  static constexpr Rect zero() { return {}; }
  // Reversed edges are not swapped: xmin = 5 with xmax = 2 gives width = -3.
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  float x() const { return xMin_; }
  void set_x(float v) { xMin_ = v; }
  float y() const { return yMin_; }
  void set_y(float v) { yMin_ = v; }
  float width() const { return width_; }
  void set_width(float v) { width_ = v; }
  float height() const { return height_; }
  void set_height(float v) { height_ = v; }
  Vector2 position() const { return {xMin_, yMin_}; }
  // Moves the whole rectangle, whereas set_min drags only the min corner and resizes.
  void set_position(const Vector2& v) { xMin_ = v.x; yMin_ = v.y; }
  Vector2 size() const { return {width_, height_}; }
  void set_size(const Vector2& v) { width_ = v.x; height_ = v.y; }
  Vector2 center() const { return {xMin_ + width_ / 2.0f, yMin_ + height_ / 2.0f}; }
  // Uses the current size, so when both change, set the size first; a later set_size grows from
  // the min corner and shifts the centre.
  void set_center(const Vector2& v) { xMin_ = v.x - width_ / 2.0f; yMin_ = v.y - height_ / 2.0f; }
  Vector2 min() const { return {xMin(), yMin()}; }
  void set_min(const Vector2& v) { set_xMin(v.x); set_yMin(v.y); }
  Vector2 max() const { return {xMax(), yMax()}; }
  void set_max(const Vector2& v) { set_xMax(v.x); set_yMax(v.y); }

  float xMin() const { return xMin_; }
  // Moving a min edge keeps the opposite edge in place.
  void set_xMin(float v) { float oldMax = xMax(); xMin_ = v; width_ = oldMax - xMin_; }
  float yMin() const { return yMin_; }
  // The max edge is derived from yMin_, so it must be read before yMin_ is overwritten. With y = 1
  // and height = 4, set_yMin(3) keeps the edge at 5 and leaves height = 2.
  void set_yMin(float v) { float oldMax = yMax(); yMin_ = v; height_ = oldMax - yMin_; }
  float xMax() const { return width_ + xMin_; }
  void set_xMax(float v) { width_ = v - xMin_; }
  float yMax() const { return height_ + yMin_; }
  void set_yMax(float v) { height_ = v - yMin_; }

  void Set(float x, float y, float width, float height) {
    xMin_ = x; yMin_ = y; width_ = width; height_ = height;
  }

  // Min edges inclusive, max edges exclusive.
  bool Contains(const Vector2& point) const {
    // Half-open edges let a point on the border between two adjoining rectangles belong to just
    // one of them. A zero or negative size contains no point.
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
  }
  bool Contains(const Vector3& point) const { return Contains(Vector2(point.x, point.y)); }
  // allowInverse also accepts rects with negative width or height.
  bool Contains(const Vector3& point, bool allowInverse) const;
  bool Overlaps(const Rect& other) const {
    // The comparisons are strict, so rectangles that merely share an edge or corner do not
    // overlap.
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
           other.yMin() < yMax();
  }
  bool Overlaps(const Rect& other, bool allowInverse) const;

  static Vector2 NormalizedToPoint(const Rect& rectangle, const Vector2& normalizedRectCoordinates);
  static Vector2 PointToNormalized(const Rect& rectangle, const Vector2& point);

  std::string ToString() const;  // "(x:0.00, y:0.00, width:0.00, height:0.00)"
  std::string ToString(std::string_view format) const;

  // Compares stored fields exactly, without the tolerance Vector2 uses. The same area written with
  // negative sizes is unequal: (0, 0, 2, 2) differs from (2, 2, -2, -2).
  friend bool operator==(const Rect& a, const Rect& b) {
    return a.xMin_ == b.xMin_ && a.yMin_ == b.yMin_ && a.width_ == b.width_ &&
           a.height_ == b.height_;
  }
  friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

 private:
  float xMin_ = 0.0f;
  float yMin_ = 0.0f;
  float width_ = 0.0f;
  float height_ = 0.0f;
};

}  // namespace engine
