/*
 * Builds a graphic's mesh on demand, finds the canvas it belongs to, and decides whether a pointer
 * may hit it. Setters and enabling only mark the vertices dirty; mesh() does the rebuild when
 * somebody asks. Canvas lookups and the raycasters' draw lists are cached against version
 * counters, so enabling or disabling a graphic has to move the counter kept here.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Graphic::Declare(Declaration<Graphic>& d) {
  d.Field("color", &Graphic::m_Color).Field("raycastTarget", &Graphic::m_RaycastTarget);
}

ENGINE_REGISTER(Graphic)

namespace {

unsigned long long& EnableChanges() {
  static unsigned long long changes = 0;
  return changes;
}

}  // namespace

unsigned long long Graphic::drawOrderVersion() { return EnableChanges() + Canvas::hierarchyVersion(); }

void Graphic::LifecycleEnable() {
  ++EnableChanges();
  MonoBehaviour::LifecycleEnable();
}

void Graphic::LifecycleDisable() {
  ++EnableChanges();
  MonoBehaviour::LifecycleDisable();
}

void Graphic::set_color(const Color& c) {
  if (m_Color == c) return;
  m_Color = c;
  SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const { return AsRect(gameObjectPtr()->transformPtr()); }

Ref<Canvas> Graphic::canvas() const {
  const unsigned long long version = Canvas::hierarchyVersion();
  // The cached pointer is raw, so it may be used only while the hierarchy version stands still.
  // Finding no canvas is cached as well, and the starting version of ~0 makes the first call
  // search.
  if (m_CanvasVersion != version) {
    m_Canvas = nullptr;
    for (auto& c : GetComponentsInParent<Canvas>())
      if (c->isActiveAndEnabled()) {
        m_Canvas = c.get();
        break;
      }
    m_CanvasVersion = version;
  }
  return Ref<Canvas>(m_Canvas);
}

Rect Graphic::GetPixelAdjustedRect() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect();
}

void Graphic::OnEnable() { SetVerticesDirty(); }
void Graphic::OnDisable() { SetVerticesDirty(); }

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  Rect r = GetPixelAdjustedRect();
  Color32 c(m_Color);
  vh.Clear();
  vh.AddVert(Vector3(r.xMin(), r.yMin(), 0.0f), c, Vector4(0, 0, 0, 0));
  vh.AddVert(Vector3(r.xMin(), r.yMax(), 0.0f), c, Vector4(0, 1, 0, 0));
  vh.AddVert(Vector3(r.xMax(), r.yMax(), 0.0f), c, Vector4(1, 1, 0, 0));
  vh.AddVert(Vector3(r.xMax(), r.yMin(), 0.0f), c, Vector4(1, 0, 0, 0));
  // The corners run bottom left, top left, top right, bottom right. Both triangles share the
  // diagonal 0-2 and wind clockwise.
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

void Graphic::Rebuild() {
  // The rect and the flag are settled before any vertices are made, so a SetVerticesDirty call
  // during populating or from a modifier survives and causes another build at the next mesh()
  // call.
  m_BuiltRect = GetPixelAdjustedRect();
  m_VerticesDirty = false;
  ++m_RebuildCount;
  m_Mesh.Clear();
  OnPopulateMesh(m_Mesh);
  // Each effect tells for itself whether it is active.
  for (auto& c : gameObjectPtr()->GetAllComponents())
    if (auto* modifier = dynamic_cast<IMeshModifier*>(c.get())) modifier->ModifyMesh(m_Mesh);
}

const VertexHelper& Graphic::mesh() {
  // Comparing rects catches a resize that left the flag unset: a graphic built at 100 by 50 and
  // now 120 by 50 is rebuilt.
  if (m_VerticesDirty || GetPixelAdjustedRect() != m_BuiltRect) Rebuild();
  return m_Mesh;
}

const std::vector<UIVertex>& Graphic::vertices() { return mesh().vertices(); }

bool Graphic::Raycast(const Vector2& screenPoint, const Ref<Camera>& eventCamera) const {
  if (!isActiveAndEnabled()) return false;
  bool ignoreParentGroups = false;
  for (const GameObject* g = gameObjectPtr(); g;) {
    bool continueUp = true;
    for (auto& c : g->GetAllComponents()) {
      // An overriding canvas ends the climb only after this object, so the remaining filters
      // beside it are still asked.
      if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->overrideSorting()) continueUp = false;
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
      if (!filter) continue;
      bool valid = true;
      if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
        if (!group->enabled()) continue;
        // The group that ignores its parents is itself still asked; groups met after it are not.
        // With such a group A below a blocking group B, A decides and B is skipped, while filters
        // that are not groups keep their say all the way up.
        if (!ignoreParentGroups && group->ignoreParentGroups()) {
          ignoreParentGroups = true;
          valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
        } else if (!ignoreParentGroups) {
          valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
        }
      } else {
        valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
      }
      if (!valid) return false;
    }
    g = continueUp ? g->ParentObject() : nullptr;
  }
  return true;
}

}  // namespace engine
