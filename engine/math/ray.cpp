/*
 * Turns both ray types into text, resolving the format once and handing it to origin and direction
 * alike so that both print with the same precision.
 */
#include "engine/math/ray.h"

#include "engine/math/float_format.h"

namespace engine {

std::string Ray::ToString() const { return ToString("F2"); }
std::string Ray::ToString(std::string_view format) const {
  format = FormatOr(format, "F2");
  return "Origin: " + origin_.ToString(format) + ", Dir: " + direction_.ToString(format);
}

std::string Ray2D::ToString() const { return ToString("F2"); }
std::string Ray2D::ToString(std::string_view format) const {
  format = FormatOr(format, "F2");
  return "Origin: " + origin_.ToString(format) + ", Dir: " + direction_.ToString(format);
}

}  // namespace engine
