#pragma once
// Images: a sprite in a rect (Image) or a whole texture (RawImage). A filled image keeps
// the share of its quad that fillAmount says along a horizontal or vertical fill; radial
// fills keep the amount but build the whole quad (nothing at 0).
#include "engine/math/rect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image : public Graphic, public ICanvasRaycastFilter {
  ENGINE_OBJECT(Image, Graphic)

 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };

  Ref<Sprite> sprite() const { return m_Sprite; }
  void set_sprite(const Ref<Sprite>& s);
  Ref<Sprite> overrideSprite() const { return m_OverrideSprite ? m_OverrideSprite : m_Sprite; }
  void set_overrideSprite(const Ref<Sprite>& s);
  Type type() const { return m_Type; }
  void set_type(Type t);
  bool preserveAspect() const { return m_PreserveAspect; }
  void set_preserveAspect(bool v);
  FillMethod fillMethod() const { return m_FillMethod; }
  void set_fillMethod(FillMethod m);
  // Clamped to 0..1.
  float fillAmount() const { return m_FillAmount; }
  void set_fillAmount(float v);
  bool fillClockwise() const { return m_FillClockwise; }
  void set_fillClockwise(bool v);
  int fillOrigin() const { return m_FillOrigin; }
  void set_fillOrigin(int v);
  // A hit needs the sprite's alpha at the point to reach this (0: every point of the rect).
  float alphaHitTestMinimumThreshold() const { return m_AlphaHitTestMinimumThreshold; }
  void set_alphaHitTestMinimumThreshold(float v) { m_AlphaHitTestMinimumThreshold = v; }

  Ref<Texture> mainTexture() const override;
  bool IsRaycastLocationValid(const Vector2& screenPoint, const Ref<Camera>& eventCamera) const override;

  static void Declare(Declaration<Image>& d);

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Rect DrawingRect() const;

  Ref<Sprite> m_Sprite;
  Ref<Sprite> m_OverrideSprite;
  Type m_Type = Type::Simple;
  bool m_PreserveAspect = false;
  bool m_FillCenter = true;
  FillMethod m_FillMethod = FillMethod::Radial360;
  float m_FillAmount = 1.0f;
  bool m_FillClockwise = true;
  int m_FillOrigin = 0;
  float m_AlphaHitTestMinimumThreshold = 0.0f;
};

class RawImage : public Graphic {
  ENGINE_OBJECT(RawImage, Graphic)

 public:
  Ref<Texture> texture() const;
  void set_texture(const Ref<Texture>& t);
  // The part of the texture shown, in 0..1 texture coordinates.
  Rect uvRect() const { return m_UVRect; }
  void set_uvRect(const Rect& r);
  Ref<Texture> mainTexture() const override;

  static void Declare(Declaration<RawImage>& d);

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Ref<Texture> m_Texture;
  Rect m_UVRect{0, 0, 1, 1};
};

}  // namespace engine
