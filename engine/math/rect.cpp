/*
 * Holds the rectangle operations that must cope with negative sizes, plus normalised coordinates
 * and text output. Where inverse rectangles are not allowed, the calls fall through to the simpler
 * header versions.
 */
#include "engine/math/rect.h"

#include "engine/math/float_format.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {

// Works on a copy and returns the same area with non-negative sizes. The old minimum is saved
// first because set_xMin overwrites it: x = 5, width = -3 becomes x = 2, width = 0, then width =
// 3.
Rect OrderMinMax(Rect r) {
  if (r.xMin() > r.xMax()) {
    float t = r.xMin();
    r.set_xMin(r.xMax());
    r.set_xMax(t);
  }
  if (r.yMin() > r.yMax()) {
    float t = r.yMin();
    r.set_yMin(r.yMax());
    r.set_yMax(t);
  }
  return r;
}

}  // namespace

bool Rect::Contains(const Vector3& point, bool allowInverse) const {
  if (!allowInverse) return Contains(point);
  // The edge at the stored position stays inclusive even when inverted: x = 5 with width = -3
  // accepts 2 < x <= 5.
  bool xAxis = (width_ < 0.0f && point.x <= xMin() && point.x > xMax()) ||
               (width_ >= 0.0f && point.x >= xMin() && point.x < xMax());
  bool yAxis = (height_ < 0.0f && point.y <= yMin() && point.y > yMax()) ||
               (height_ >= 0.0f && point.y >= yMin() && point.y < yMax());
  return xAxis && yAxis;
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
  if (!allowInverse) return Overlaps(other);
  return OrderMinMax(*this).Overlaps(OrderMinMax(other));
}

Vector2 Rect::NormalizedToPoint(const Rect& r, const Vector2& n) {
  return {Mathf::Lerp(r.xMin(), r.xMax(), n.x), Mathf::Lerp(r.yMin(), r.yMax(), n.y)};
}

Vector2 Rect::PointToNormalized(const Rect& r, const Vector2& p) {
  return {Mathf::InverseLerp(r.xMin(), r.xMax(), p.x), Mathf::InverseLerp(r.yMin(), r.yMax(), p.y)};
}

std::string Rect::ToString() const { return ToString("F2"); }

std::string Rect::ToString(std::string_view format) const {
  format = FormatOr(format, "F2");
  return "(x:" + FormatFloat(xMin_, format) + ", y:" + FormatFloat(yMin_, format) +
         ", width:" + FormatFloat(width_, format) + ", height:" + FormatFloat(height_, format) + ")";
}

}  // namespace engine
