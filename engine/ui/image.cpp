/*
 * Builds the quads for sprite and raw texture graphics and tests pointer hits against a sprite's
 * alpha. Setters return early on an unchanged value; otherwise a new sprite or texture marks
 * everything dirty, while shape settings mark only the vertices. Image takes its sprite through
 * overrideSprite() for texture, aspect and hit test alike, so an override replaces the plain
 * sprite in all three. DrawingRect is shared by mesh building and hit testing, which keeps the
 * tested area in step with the aspect-fitted one.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/data/declare.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

void Image::Declare(Declaration<Image>& d) {
  d.Field("sprite", &Image::m_Sprite)
      .Field("type", &Image::m_Type)
      .Field("preserveAspect", &Image::m_PreserveAspect)
      .Field("fillCenter", &Image::m_FillCenter)
      .Field("fillMethod", &Image::m_FillMethod)
      .Field("fillAmount", &Image::m_FillAmount)
      .Field("fillClockwise", &Image::m_FillClockwise)
      .Field("fillOrigin", &Image::m_FillOrigin)
      .Field("alphaHitTestMinimumThreshold", &Image::m_AlphaHitTestMinimumThreshold);
}

ENGINE_REGISTER(Image)

void Image::set_sprite(const Ref<Sprite>& s) {
  if (m_Sprite == s) return;
  m_Sprite = s;
  SetAllDirty();
}

void Image::set_overrideSprite(const Ref<Sprite>& s) {
  // Compares the stored override, not the effective sprite. Setting null makes overrideSprite()
  // fall back to m_Sprite.
  if (m_OverrideSprite == s) return;
  m_OverrideSprite = s;
  SetAllDirty();
}

void Image::set_type(Type t) {
  if (m_Type == t) return;
  m_Type = t;
  SetVerticesDirty();
}

void Image::set_preserveAspect(bool v) {
  if (m_PreserveAspect == v) return;
  m_PreserveAspect = v;
  SetVerticesDirty();
}

void Image::set_fillMethod(FillMethod m) {
  if (m_FillMethod == m) return;
  m_FillMethod = m;
  // An origin number means a different edge for each method (1 is right for horizontal, top for
  // vertical), so the old one is dropped. Set the method before the origin, or the origin is lost.
  m_FillOrigin = 0;
  SetVerticesDirty();
}

void Image::set_fillAmount(float v) {
  // Clamped before the comparison, so passing 1.5 to an already full image does not dirty it.
  v = std::clamp(v, 0.0f, 1.0f);
  if (m_FillAmount == v) return;
  m_FillAmount = v;
  SetVerticesDirty();
}

void Image::set_fillClockwise(bool v) {
  if (m_FillClockwise == v) return;
  m_FillClockwise = v;
  SetVerticesDirty();
}

void Image::set_fillOrigin(int v) {
  if (m_FillOrigin == v) return;
  m_FillOrigin = v;
  SetVerticesDirty();
}

Ref<Texture> Image::mainTexture() const {
  Ref<Sprite> s = overrideSprite();
  return s ? s->texture() : nullptr;
}

Rect Image::DrawingRect() const {
  Rect r = GetPixelAdjustedRect();
  Ref<Sprite> s = overrideSprite();
  // Zero heights are turned away here because both ratios below divide by a height.
  if (!m_PreserveAspect || !s || s->rect().height() <= 0.0f || r.height() == 0.0f) return r;
  // Fit the sprite's aspect inside the rect, around the rect transform's pivot.
  const float spriteRatio = s->rect().width() / s->rect().height();
  const float rectRatio = r.width() / r.height();
  Vector2 pivot(0.5f, 0.5f);
  if (RectTransform* rt = rectTransform()) pivot = rt->pivot();
  // A sprite wider than the rect keeps the full width and loses height. A 200x100 sprite in a
  // 100x100 rect gets height 50, and a pivot y of 0.5 moves it up by 25.
  if (spriteRatio > rectRatio) {
    const float h = r.width() / spriteRatio;
    // The position must move before the height is set, since the offset is computed from the old
    // height.
    r.set_y(r.y() + (r.height() - h) * pivot.y);
    r.set_height(h);
  } else {
    const float w = r.height() * spriteRatio;
    r.set_x(r.x() + (r.width() - w) * pivot.x);
    r.set_width(w);
  }
  return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Rect r = DrawingRect();
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (m_Type == Type::Filled) {
    // The helper has already been cleared, so returning here leaves an empty mesh.
    if (m_FillAmount <= 0.0f) return;
    if (m_FillMethod == FillMethod::Horizontal) {
      const float w = r.width() * m_FillAmount;
      // Rect and texture coordinates are cut together so the picture is cropped, not squeezed. At
      // amount 0.25 from the right, the last quarter of the width remains and u runs from 0.75 to
      // 1. Any origin other than 1 fills from the left.
      if (m_FillOrigin == 1) {
        r.set_xMin(r.xMax() - w);
        u0 = 1.0f - m_FillAmount;
      } else {
        r.set_width(w);
        u1 = m_FillAmount;
      }
    } else if (m_FillMethod == FillMethod::Vertical) {
      const float h = r.height() * m_FillAmount;
      if (m_FillOrigin == 1) {
        r.set_yMin(r.yMax() - h);
        v0 = 1.0f - m_FillAmount;
      } else {
        r.set_height(h);
        v1 = m_FillAmount;
      }
    }
  }
  Color32 c(color());
  // Corners run bottom left, top left, top right, bottom right; the two triangles share the
  // diagonal from 0 to 2.
  vh.AddVert(Vector3(r.xMin(), r.yMin(), 0.0f), c, Vector4(u0, v0, 0, 0));
  vh.AddVert(Vector3(r.xMin(), r.yMax(), 0.0f), c, Vector4(u0, v1, 0, 0));
  vh.AddVert(Vector3(r.xMax(), r.yMax(), 0.0f), c, Vector4(u1, v1, 0, 0));
  vh.AddVert(Vector3(r.xMax(), r.yMin(), 0.0f), c, Vector4(u1, v0, 0, 0));
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

bool Image::IsRaycastLocationValid(const Vector2& screenPoint, const Ref<Camera>& eventCamera) const {
  // The limits are settled without reading the texture: 0 or less accepts every point, above 1
  // rejects every point.
  if (m_AlphaHitTestMinimumThreshold <= 0.0f) return true;
  if (m_AlphaHitTestMinimumThreshold > 1.0f) return false;
  Ref<Sprite> s = overrideSprite();
  auto* tex = s ? dynamic_cast<Texture2D*>(s->texture().get()) : nullptr;
  RectTransform* rt = rectTransform();
  // With no readable 2D texture there is no alpha to sample, so the point is accepted.
  if (!tex || !rt || !tex->isReadable()) return true;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera, local))
    return false;
  Rect r = DrawingRect();
  if (r.width() == 0.0f || r.height() == 0.0f) return false;
  Rect sr = s->rect();
  // Maps the point from the drawn rect to the sprite's pixel rect, then to texture coordinates.
  // Halfway across a sprite at x 64, width 32, in a 128 wide texture gives (64 + 16) / 128 =
  // 0.625.
  const float u = (sr.x() + (local.x - r.x()) / r.width() * sr.width()) / static_cast<float>(tex->width());
  const float v = (sr.y() + (local.y - r.y()) / r.height() * sr.height()) / static_cast<float>(tex->height());
  return tex->GetPixelBilinear(u, v).a >= m_AlphaHitTestMinimumThreshold;
}

void RawImage::Declare(Declaration<RawImage>& d) {
  d.Field("texture", &RawImage::m_Texture).Field("uvRect", &RawImage::m_UVRect);
}

ENGINE_REGISTER(RawImage)

Ref<Texture> RawImage::texture() const { return m_Texture; }

void RawImage::set_texture(const Ref<Texture>& t) {
  if (m_Texture == t) return;
  m_Texture = t;
  SetAllDirty();
}

void RawImage::set_uvRect(const Rect& r) {
  if (m_UVRect == r) return;
  m_UVRect = r;
  SetVerticesDirty();
}

Ref<Texture> RawImage::mainTexture() const { return m_Texture; }

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Rect r = GetPixelAdjustedRect();
  // The chosen part is stretched over the whole rect: a uvRect of (0, 0, 0.5, 1) shows the left
  // half of the texture across the full width.
  Rect uv = m_UVRect;
  Color32 c(color());
  vh.AddVert(Vector3(r.xMin(), r.yMin(), 0.0f), c, Vector4(uv.xMin(), uv.yMin(), 0, 0));
  vh.AddVert(Vector3(r.xMin(), r.yMax(), 0.0f), c, Vector4(uv.xMin(), uv.yMax(), 0, 0));
  vh.AddVert(Vector3(r.xMax(), r.yMax(), 0.0f), c, Vector4(uv.xMax(), uv.yMax(), 0, 0));
  vh.AddVert(Vector3(r.xMax(), r.yMin(), 0.0f), c, Vector4(uv.xMax(), uv.yMin(), 0, 0));
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

}  // namespace engine
