#pragma once
// A mesh effect that multiplies a two-colour gradient (at a fixed direction or any angle)
// or a four-corner blend into a graphic's vertex colours.
#include <array>

#include "engine/data/declare.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ui/base_mesh_effect.h"

namespace game {

enum class UiGradientDirection { Horizontal = 0, Vertical = 1, Angle = 2, FourCorner = 3 };
enum class UiGradientBounds { Rect = 0, Vertices = 1, UnitQuad = 2 };

// Maps a point of the graphic into gradient space: (s across, t along the gradient).
struct GradientFrame {
  float m00 = 0, m01 = 0, m02 = 0, m10 = 0, m11 = 0, m12 = 0;
  static GradientFrame Create(const engine::Rect& rect, float cos, float sin);
  engine::Vector2 Transform(const engine::Vector2& p) const {
    return engine::Vector2(m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12);
  }
};

class UiGradientEffect : public engine::BaseMeshEffect {
  ENGINE_OBJECT(UiGradientEffect, engine::BaseMeshEffect)

 public:
  static const std::array<engine::Vector2, 4> cornerPositions;

  UiGradientDirection direction = UiGradientDirection::Horizontal;
  engine::Color color1 = engine::Color::white();
  engine::Color color2 = engine::Color::white();
  engine::Color color3 = engine::Color::white();
  engine::Color color4 = engine::Color::white();
  float angle = 0.0f;
  float offset = 0.0f;
  float crossOffset = 0.0f;
  UiGradientBounds boundsSource = UiGradientBounds::Rect;
  // The engine's colour space: -1 uninitialised, 0 gamma, 1 linear.
  int colorSpace = -1;
  bool ignoreAspectRatio = true;

  // Setters store only a changed value (colours: by the engine's colour comparison) and do
  // not rebuild the graphic; the fields can be read directly.
  void set_direction(UiGradientDirection v) { if (v != direction) direction = v; }
  void set_color1(const engine::Color& v) { if (v != color1) color1 = v; }
  void set_color2(const engine::Color& v) { if (v != color2) color2 = v; }
  void set_color3(const engine::Color& v) { if (v != color3) color3 = v; }
  void set_color4(const engine::Color& v) { if (v != color4) color4 = v; }
  // The angle in use: -90 for Horizontal, 0 for Vertical, else the field.
  float angleDegrees() const;
  // Stored only when not approximately equal to the field.
  void set_angle(float v);
  void set_offset(float v) { if (v != offset) offset = v; }
  // (crossOffset, offset).
  engine::Vector2 offset2D() const { return engine::Vector2(crossOffset, offset); }
  void set_offset2D(const engine::Vector2& v);
  void set_boundsSource(UiGradientBounds v) { if (v != boundsSource) boundsSource = v; }
  void set_colorSpace(int v) { if (v != colorSpace) colorSpace = v; }
  void set_ignoreAspectRatio(bool v) { if (v != ignoreAspectRatio) ignoreAspectRatio = v; }

  void ModifyMesh(engine::VertexHelper& vh) override;

  static void Declare(engine::Declaration<UiGradientEffect>& d);
};

}  // namespace game
