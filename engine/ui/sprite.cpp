/*
 * Creates sprites as assets of the current world and registers their fields by name.
 */
#include "engine/ui/sprite.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/render/texture.h"

namespace engine {

void Sprite::Declare(Declaration<Sprite>& d) {
  d.Field("texture", &Sprite::texture_)
      .Field("rect", &Sprite::rect_)
      .Field("pivot", &Sprite::pivot_)
      .Field("pixelsPerUnit", &Sprite::pixelsPerUnit_)
      .Field("border", &Sprite::border_);
}

ENGINE_REGISTER(Sprite)

Ref<Sprite> Sprite::Create(const Ref<Texture>& texture, const Rect& rect, const Vector2& pivot,
                           float pixelsPerUnit) {
  // The world must exist first, since it creates the asset; the returned Ref refers to that same
  // object.
  Sprite* s = World::Current().CreateAsset<Sprite>();
  s->texture_ = texture;
  s->rect_ = rect;
  // Stored as a share of the rect; the pivot() getter converts it to pixels.
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit;
  return Ref<Sprite>(s);
}

Ref<Texture> Sprite::texture() const { return texture_; }

}  // namespace engine
