#pragma once
// The interface's drawable base: a colour, whether it takes pointer hits, and the mesh it
// would draw. Nothing is drawn headless; the mesh is built on demand (vertices()) from
// OnPopulateMesh and then every active mesh effect on the object, and rebuilt after a
// change (colour, enabling, an effect switched, the rect's size).
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

template <class C>
class Declaration;
class Camera;
class Canvas;
class RectTransform;
class Texture;

// Components that can refuse a pointer hit on their object and below (canvas groups,
// images with an alpha threshold).
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Ref<Camera>& eventCamera) const = 0;
};

class Graphic : public MonoBehaviour {
  ENGINE_OBJECT(Graphic, MonoBehaviour)

 public:
  Color color() const { return m_Color; }
  virtual void set_color(const Color& c);
  bool raycastTarget() const { return m_RaycastTarget; }
  void set_raycastTarget(bool v) { m_RaycastTarget = v; }

  // Null when the object has a plain Transform.
  RectTransform* rectTransform() const;
  // The nearest active and enabled canvas on the object or above it; looked up again only
  // after a change of canvases or of the hierarchy.
  Ref<Canvas> canvas() const;
  virtual Ref<Texture> mainTexture() const { return nullptr; }
  // The rect the mesh fills, in local space (empty without a RectTransform).
  Rect GetPixelAdjustedRect() const;

  void SetVerticesDirty() { m_VerticesDirty = true; }
  void SetMaterialDirty() {}
  void SetAllDirty() { SetVerticesDirty(); }
  // The mesh, rebuilt first when something changed since the last build.
  const std::vector<UIVertex>& vertices();
  const VertexHelper& mesh();
  void Rebuild();
  int rebuildCount() const { return m_RebuildCount; }

  // Whether the pointer at `screenPoint` may hit this graphic: every raycast filter on the
  // object and above (up to an overriding canvas) must let it through; a group that
  // ignores its parents ends the groups' say.
  virtual bool Raycast(const Vector2& screenPoint, const Ref<Camera>& eventCamera) const;

  void OnEnable() override;
  void OnDisable() override;

  // Changes whenever the graphics drawn under a canvas, or their order, may have changed:
  // a graphic or canvas enabled or disabled, any object moved, reordered or (de)activated.
  static unsigned long long drawOrderVersion();

  static void Declare(Declaration<Graphic>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;
  // Fills the helper with this graphic's own vertices: a quad of the rect in `color`.
  virtual void OnPopulateMesh(VertexHelper& vh);

 private:
  Color m_Color = Color::white();
  bool m_RaycastTarget = true;
  bool m_VerticesDirty = true;
  Rect m_BuiltRect;
  VertexHelper m_Mesh;
  int m_RebuildCount = 0;
  mutable Canvas* m_Canvas = nullptr;
  mutable unsigned long long m_CanvasVersion = ~0ull;
};

}  // namespace engine

#include "engine/ui/image.h"
