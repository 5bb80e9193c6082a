#pragma once
// Lights, as far as the game reads them: nothing is lit, but beams and level scripts take
// their type, colour, intensity, range and spot angle.
#include "engine/core/behaviour.h"
#include "engine/math/color.h"

namespace engine {

template <class C>
class Declaration;

// The engine's values.
enum class LightType { Spot = 0, Directional = 1, Point = 2, Rectangle = 3, Disc = 4 };

class Light : public Behaviour {
  ENGINE_OBJECT(Light, Behaviour)

 public:
  LightType type() const { return type_; }
  void set_type(LightType t) { type_ = t; }
  Color color() const { return color_; }
  void set_color(const Color& c) { color_ = c; }
  float intensity() const { return intensity_; }
  void set_intensity(float v) { intensity_ = v; }
  float range() const { return range_; }
  void set_range(float v) { range_ = v; }
  // Full cone angle in degrees.
  float spotAngle() const { return spotAngle_; }
  void set_spotAngle(float v) { spotAngle_ = v; }
  int cullingMask() const { return cullingMask_; }
  void set_cullingMask(int m) { cullingMask_ = m; }

  static void Declare(Declaration<Light>& d);

 private:
  LightType type_ = LightType::Point;
  Color color_ = Color::white();
  float intensity_ = 1.0f;
  float range_ = 10.0f;
  float spotAngle_ = 30.0f;
  int cullingMask_ = -1;
};

}  // namespace engine
