/*
 * Tints a graphic's mesh by working out a gradient colour for each vertex and multiplying it into
 * the colour already there. ModifyMesh picks the bounds, turns angleDegrees into a direction, and
 * uses a GradientFrame to map each position to (s, t). Two-colour directions blend by t alone, the
 * four-corner blend by both. The setters only store values, so a change shows at the next
 * ModifyMesh call.
 */
#include "game/desktop/kit/ui_gradient_effect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace game {

// Top left, top right, bottom right, bottom left, with y up. ModifyMesh picks by i % 4, so
// UnitQuad needs vertices in this order, four to a quad.
const std::array<Vector2, 4> UiGradientEffect::cornerPositions = {Vector2(0, 1), Vector2(1, 1), Vector2(1, 0),
                                                                  Vector2(0, 0)};

void UiGradientEffect::Declare(Declaration<UiGradientEffect>& d) {
  d.Field("direction", &UiGradientEffect::direction)
      .Field("color1", &UiGradientEffect::color1)
      .Field("color2", &UiGradientEffect::color2)
      .Field("color3", &UiGradientEffect::color3)
      .Field("color4", &UiGradientEffect::color4)
      .Field("angle", &UiGradientEffect::angle)
      .Field("offset", &UiGradientEffect::offset)
      .Field("crossOffset", &UiGradientEffect::crossOffset)
      .Field("boundsSource", &UiGradientEffect::boundsSource)
      .Field("colorSpace", &UiGradientEffect::colorSpace)
      .Field("ignoreAspectRatio", &UiGradientEffect::ignoreAspectRatio);
}

ENGINE_REGISTER(UiGradientEffect)

GradientFrame GradientFrame::Create(const Rect& rect, float cos, float sin) {
  // Scales the point by the rect, centres it, rotates it and adds 0.5, folded into one matrix, so
  // the rect's centre lands on (0.5, 0.5). For a 100 by 50 rect at the origin with cos 1 and sin
  // 0, (100, 50) maps to (1, 1). Width and height must not be zero.
  const float w = rect.width(), h = rect.height();
  const float a = -rect.x() / w - 0.5f;
  const float b = -rect.y() / h - 0.5f;
  GradientFrame f;
  f.m00 = cos / w;
  f.m01 = -sin / h;
  f.m02 = a * cos - b * sin + 0.5f;
  f.m10 = sin / w;
  f.m11 = cos / h;
  f.m12 = b * cos + a * sin + 0.5f;
  return f;
}

// At -90, t falls from 1 at the left edge to 0 at the right, so color1 is on the left; at 0, t
// rises upwards and color1 is on top.
float UiGradientEffect::angleDegrees() const {
  if (direction == UiGradientDirection::Horizontal) return -90.0f;
  if (direction == UiGradientDirection::Vertical) return 0.0f;
  return angle;
}

void UiGradientEffect::set_angle(float v) {
  // Stored only when not approximately the same.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(v), std::fabs(angle)),
                                   8.0f * std::numeric_limits<float>::denorm_min());
  // Near 90 the tolerance is about 0.00009, so 90.00005 is dropped. The denormal term keeps it
  // above zero when both angles are 0.
  if (std::fabs(v - angle) >= tolerance) angle = v;
}

void UiGradientEffect::set_offset2D(const Vector2& v) {
  if (v.x != crossOffset) crossOffset = v.x;
  if (v.y != offset) offset = v.y;
}

void UiGradientEffect::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  Rect r;
  switch (boundsSource) {
    case UiGradientBounds::Rect: {
      Ref<Graphic> g = graphic();
      RectTransform* rt = g ? g->rectTransform() : nullptr;
      if (rt) r = rt->rect();
      break;
    }
    case UiGradientBounds::Vertices: {
      Vector2 mn(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
      Vector2 mx(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
      for (const UIVertex& v : vh.vertices()) {
        mn.x = std::min(mn.x, v.position.x);
        mn.y = std::min(mn.y, v.position.y);
        mx.x = std::max(mx.x, v.position.x);
        mx.y = std::max(mx.y, v.position.y);
      }
      r = Rect(mn, mx - mn);
      break;
    }
    case UiGradientBounds::UnitQuad: r = Rect(0, 0, 1, 1); break;
    default: r = Rect(0, 0, 0, 0); break;
  }

  const float radians = angleDegrees() * 0.0174533f;
  Vector2 dir(std::cos(radians), std::sin(radians));
  // Offsets the frame's separate division by width and height, so the angle holds in the graphic's
  // own units. At 45 degrees in a 200 by 100 rect, (0.707, 0.707) becomes (0.354, 0.707), then
  // (0.447, 0.894).
  if (!ignoreAspectRatio &&
      (direction == UiGradientDirection::Angle || direction == UiGradientDirection::FourCorner)) {
    dir.x = (r.height() / r.width()) * dir.x;
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = len > 1e-5f ? Vector2(dir.x / len, dir.y / len) : Vector2(0, 0);
  }
  const GradientFrame frame = GradientFrame::Create(r, dir.x, dir.y);

  UIVertex vertex;
  for (int i = 0; i < vh.currentVertCount(); ++i) {
    vh.PopulateUIVertex(vertex, i);
    Vector2 p = boundsSource == UiGradientBounds::UnitQuad ? cornerPositions[static_cast<size_t>(i % 4)]
                                                            : Vector2(vertex.position.x, vertex.position.y);
    Vector2 st = frame.Transform(p);
    const float s = st.x + crossOffset;
    const float t = st.y + offset;
    // Without rotation or offsets, color1 and color2 sit bottom left and right, color3 and color4
    // above them. Unclamped blending lets offsets run past the end colours.
    Color c = direction == UiGradientDirection::FourCorner
                  ? Color::LerpUnclamped(Color::LerpUnclamped(color1, color2, s),
                                         Color::LerpUnclamped(color3, color4, s), t)
                  : Color::LerpUnclamped(color2, color1, t);
    if (colorSpace == 0) {
      c = Color(Mathf::LinearToGammaSpace(c.r), Mathf::LinearToGammaSpace(c.g), Mathf::LinearToGammaSpace(c.b), c.a);
    } else if (colorSpace == 1) {
      c = Color(Mathf::GammaToLinearSpace(c.r), Mathf::GammaToLinearSpace(c.g), Mathf::GammaToLinearSpace(c.b), c.a);
    }
    const Color own(vertex.color);
    vertex.color = Color32(c * own);
    vh.SetUIVertex(vertex, i);
  }
}

}  // namespace game
