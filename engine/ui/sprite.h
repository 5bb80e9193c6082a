#pragma once
// A sprite: a rectangle of a texture with a pivot, as images show it. Nothing is drawn
// headless; images keep the sprite and report it.
#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"

namespace engine {

template <class C>
class Declaration;
class Texture;

class Sprite : public Object {
  ENGINE_OBJECT(Sprite, Object)

 public:
  // The engine's Sprite.Create: owned by the world until destroyed. `pivot` is a share
  // of the rect (0.5, 0.5 for the centre).
  static Ref<Sprite> Create(const Ref<Texture>& texture, const Rect& rect, const Vector2& pivot,
                            float pixelsPerUnit = 100.0f);

  Ref<Texture> texture() const;
  Rect rect() const { return rect_; }
  // In pixels from the rect's lower left corner.
  Vector2 pivot() const { return Vector2(pivot_.x * rect_.width(), pivot_.y * rect_.height()); }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Left, bottom, right, top, in pixels.
  Vector4 border() const { return border_; }

  static void Declare(Declaration<Sprite>& d);

 private:
  Ref<Texture> texture_;
  Rect rect_{0, 0, 0, 0};
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
  Vector4 border_;
};

}  // namespace engine
